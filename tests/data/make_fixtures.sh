#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the data-file fixtures of tst_data_file_codec as real Shift-JIS bytes with CR LF
# line ends. The files are committed; run this again only to change them.
set -eu
cd "$(dirname "$0")"

# UTF-8 lines on stdin -> Shift-JIS with CR LF after every line.
sjis_crlf() { iconv -f UTF-8 -t CP932 | sed 's/$/\r/'; }

# Line 1 and the ten setting lines: material start end step eg0 alpha beta mc mde mdh
settings() {
    printf '%s\n' "-------Calculation Data-------" "Material: $1" "Start Temperature[K]: $2" \
        "End Temperature[K]: $3" "Step Temperature[K]: $4" "Eg(0)[eV]: $5" "α*1e-4: $6" \
        "β: $7" "Mc: $8" "Effective mass mde/m0: $9" "Effective mass mdh/m0: ${10}"
}
donor() { printf '%s\n' "Donor: $1" "dEd[meV]: $2" "Nd[cm^-3]: $3"; }
acceptor() { printf '%s\n' "Acceptor: $1" "dEa[meV]: $2" "Na[cm^-3]: $3"; }
donor_marker() { printf '%s\n' "------------Donor------------"; }
acceptor_marker() { printf '%s\n' "----------Acceptor----------"; }
end_marker() { printf '%s\n' "-----------Data end-----------"; }
column_header() { printf '%s\n' "T[K]      n[cm^-3]         p[cm^-3]          Ef[eV]        Eg[eV]"; }
blank_rows() { i=0; while [ "$i" -lt "$1" ]; do printf '%13s\n' ""; i=$((i + 1)); done; }
si() { settings Si 10 1000 10 1.17 4.73 636 6 0.33 0.55; }

# Expected writer output: a run of five temperatures, padded to 19 result lines; the lines
# given (none, or the statistics line) stand right after the end marker.
five_rows() {
    si; donor_marker; donor Sb 39 1E16; acceptor_marker; acceptor B 45 10000000000; end_marker
    [ "$#" -eq 0 ] || printf '%s\n' "$@"
    printf '%s\n' "Majority Carrier: electron" "Minority Carrier: hole" "Type: n-type"
    column_header
    printf '%s\n' "10    1.234567890E+2   5.000000000E-300   1.160000000   1.169998580" \
        "20    2.2E+9   3.3E-100   1.150000000   1.169994406" "30    3E+11   4E-50   1.14   1.1699" \
        "40    4E+12   5E-30   1.13   1.1698" "50    5E+13   6E-20   1.12   1.1697"
    blank_rows 14
}
five_rows | sjis_crlf >written_five_rows.txt

# The same run in Fermi-Dirac statistics: one more line, right after the end marker.
five_rows "Statistics: Fermi-Dirac" | sjis_crlf >written_five_rows_fermi_dirac.txt

# Expected writer output: an intrinsic run of thirty temperatures, no impurities, no padding.
{
    settings Ge 100 390 10 0.7437 4.774 235 4 0.22 0.29; donor_marker; acceptor_marker; end_marker
    printf '%s\n' "Majority Carrier: electron" "Minority Carrier: hole" "Type: intrinsic"
    column_header
    t=100
    while [ "$t" -le 390 ]; do
        printf '%s\n' "$t    $t.5E+10   $t.5E+10   0.3$t   0.7$t"
        t=$((t + 10))
    done
} | sjis_crlf >written_thirty_rows.txt

# The Mc line stops right after its colon: shorter than its 4-byte prefix.
{ settings Si 10 1000 10 1.17 4.73 636 6 0.33 0.55 | sed 's/^Mc: 6$/Mc:/'
  donor_marker; acceptor_marker; end_marker; } | sjis_crlf >cut_mc_line.txt

# Lines far longer than 39 bytes.
{ settings Original 10.00000000000000000000000000000000001 1000 10 1.17 4.73 636 6 \
    0.330000000000000000000000000000000000000000000000001 0.55
  donor_marker; donor Sb 39 10000000000000000000000000000000000000000000000000000
  acceptor_marker; end_marker; } | sjis_crlf >long_value_line.txt

{ si; donor_marker; donor Sb 39 1E16; donor P 45 2E16; donor As 54 3E16; donor Bi 69 4E16
  donor Li 33 5E16; donor Sb 39 6E16; acceptor_marker; acceptor B 45 1E15; acceptor Al 67 2E15
  end_marker; } | sjis_crlf >six_donors.txt

{ si; donor_marker; acceptor_marker; end_marker; } | sjis_crlf >no_impurities.txt

# Non-ASCII values: katakana, the middle dot and the Greek letters.
{ settings "シリコン・α" 10 1000 10 1.17 4.73 636 6 0.33 0.55; donor_marker; donor "β線" 39 1E16
  acceptor_marker; end_marker; } | sjis_crlf >non_ascii_values.txt

# LF alone ends a line just as well.
{ si; donor_marker; donor Sb 39 1E16; acceptor_marker; end_marker; } \
    | iconv -f UTF-8 -t CP932 >lf_line_ends.txt

# After the end marker come bytes that are not Shift-JIS and no line end at all.
{ { si; donor_marker; acceptor_marker; acceptor B 45 1E15; end_marker; } | sjis_crlf
  printf 'Majority Carrier: \200\375\377'; } >bytes_after_end_marker.txt

{ si; donor_marker; donor Sb 39 1E16; donor P 45 2E16; } | sjis_crlf >missing_acceptor_marker.txt
{ si; donor_marker; acceptor_marker; acceptor B 45 1E15; } | sjis_crlf >missing_end_marker.txt
{ si; donor_marker; donor Sb 39 1E16; printf '%s\n' "Donor: P" "dEd[meV]: 45"; } \
    | sjis_crlf >cut_donor_block.txt
: >empty.txt
# 0x80 is no Shift-JIS byte: the material value cannot be read.
{ si; donor_marker; acceptor_marker; end_marker; } | sjis_crlf \
    | LC_ALL=C sed 's/^Material: Si\r$/Material: S\x80i\r/' >invalid_shift_jis.txt

# Markers are compared byte for byte: with a trailing blank this line is a donor's first line.
{ si; donor_marker; printf '%s\n' "----------Acceptor---------- " "dEd[meV]: 39" "Nd[cm^-3]: 1E16"
  acceptor_marker; end_marker; } | sjis_crlf >marker_with_trailing_blank.txt

# A unit separator (0x1F) inside a donor energy: the cell keeps all its bytes, so the value is
# no number and its conversion fails.
{ si; donor_marker; donor P "$(printf '45\0379')" 1E16; acceptor_marker; end_marker; } \
    | sjis_crlf >unit_separator_in_energy.txt

# The statistics line, in its one place right after the end marker (line 18 here): read
# whatever its letter case and blanks after the colon or at its end; a line there that starts
# with "Statistics:" and names no statistics is refused. Any other text there is not one.
statistics_after_end() { si; donor_marker; donor P 45 1E20; acceptor_marker; end_marker
    printf '%s\n' "$1" "Majority Carrier: electron"; }
statistics_after_end "Statistics: fermi-dirac" | sjis_crlf >statistics_lower_case.txt
statistics_after_end "Statistics: Fermi-Dirac " | sjis_crlf >statistics_trailing_blank.txt
statistics_after_end "STATISTICS: Fermi-Dirac" | sjis_crlf >statistics_key_upper_case.txt
statistics_after_end "Statistics:Fermi-Dirac" | sjis_crlf >statistics_without_blank.txt
statistics_after_end "$(printf 'Statistics: \tFermi-Dirac\t')" | sjis_crlf >statistics_tabs.txt
statistics_after_end "Statistics: Boltzmann" | sjis_crlf >statistics_boltzmann.txt
statistics_after_end "Statistics: Fermi Dirac" | sjis_crlf >statistics_unknown.txt
statistics_after_end "Statistics: " | sjis_crlf >statistics_empty.txt
statistics_after_end "Statistics: フェルミ" | sjis_crlf >statistics_katakana.txt
{ si; donor_marker; donor P 45 1E20; acceptor_marker; end_marker
  printf '%s\n' "Majority Carrier: electron" "Statistics: Fermi-Dirac"; } \
    | sjis_crlf >statistics_after_carrier_line.txt
# The statistics line is the file's last, without a line end.
{ { si; donor_marker; donor P 45 1E20; acceptor_marker; end_marker; } | sjis_crlf
  printf 'Statistics: Fermi-Dirac'; } >statistics_without_line_end.txt

# Written where the decimal separator is a comma: every decimal value holds one.
{ settings Si 300 300 10 1,17 4,73 636 6 0,33 0,55; donor_marker; donor P 45 1E16
  acceptor_marker; end_marker; } | sjis_crlf >si_donor45_300K_decimal_comma.txt

# The model-option lines between the end marker and the carrier line: every line there names
# an option once. An unknown key, a line without a colon, an option given twice and an option
# line after the carrier line (which is never read).
statistics_after_end "Colour: blue" | sjis_crlf >model_option_unknown_key.txt
statistics_after_end "Fermi-Dirac" | sjis_crlf >model_option_without_colon.txt
{ si; donor_marker; donor P 45 1E20; acceptor_marker; end_marker
  printf '%s\n' "Statistics: Fermi-Dirac" "statistics: Boltzmann" "Majority Carrier: electron"; } \
    | sjis_crlf >model_option_twice.txt

# The published models' lines, in any order and letter case, beside the statistics line; a
# choice no option has, and an option given twice with another line between.
{ si; donor_marker; donor P 45 1E20; acceptor_marker; acceptor B 45 1E15; end_marker
  printf '%s\n' "Band-gap narrowing: Klaassen 1992" "Statistics: Fermi-Dirac" \
      "ionization: altermatt 2006" "Densities of states: Couderc 2014" "BAND GAP: Passler 2002" \
      "Majority Carrier: electron"; } | sjis_crlf >models_any_order.txt
statistics_after_end "Band gap: Varshney" | sjis_crlf >model_option_unknown_choice.txt
{ si; donor_marker; donor P 45 1E20; acceptor_marker; end_marker
  printf '%s\n' "Ionization: Altermatt 2006" "Statistics: Boltzmann" "ionization: Constant" \
      "Majority Carrier: electron"; } | sjis_crlf >model_option_twice_published.txt
