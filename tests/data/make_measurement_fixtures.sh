#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the measurement fixtures of tst_measurement: Hall-system exports (tab-separated,
# CR LF, Latin-1 or UTF-8) and spreadsheet tables in UTF-16 and with units. The files are
# committed; run this again only to change them.
set -eu
cd "$(dirname "$0")"
T=$(printf '\t')
crlf() { sed 's/$/\r/'; }
latin1() { iconv -f UTF-8 -t LATIN1; }

header() {
    printf '%s\n' "[Sample parameters]" "Sample Type:${T}Van der Pauw" "Sample Name:${T}$1" \
        "Hall Factor =${T}$2" "Thickness =${T}3.0 [µm]" "L =${T}0.5 [cm]" "" "[Measurements]"
}
iv_step() {
    printf '%s\n' "<Step 1: IV Curve Measurement>" "Date:${T}$1" "Current [A]${T}Voltage [V]" \
        "1E-6${T}0.0021" "2E-6${T}0.0042" ""
}
hall_columns="Temperature [K]${T}Field [G]${T}Resistivity [ohm cm]${T}Hall Coefficient [cm³/C]"

# Type column, Latin-1, one ERROR row.
{
    header "sample 7" "1.15"
    iv_step "18.10.2022 16:14:26"
    printf '%s\n' "<Step 2: Variable Temperature Measurement>" "Start:${T}18.10.2022 16:20:02" \
        "Temperature [K]${T}Field [G]${T}Zero-field Resistivity [ohm cm]" \
        "100${T}0${T}2.1" "200${T}0${T}1.3" "" \
        "${hall_columns}${T}Type${T}Carrier Density [1/cm³]${T}Hall Mobility [cm²/(VS)]" \
        "100${T}5000${T}2.1${T}-6250${T}n${T}1.0E+15${T}2976" \
        "150${T}5000${T}1.7${T}ERROR${T}n${T}ERROR${T}ERROR" \
        "200${T}5000${T}1.3${T}-250${T}N${T}2.5E+16${T}192" "" \
        "<Step 3: Go to Temperature 300 K>" "Temperature [K]${T}300"
} | latin1 | crlf >hall_typed_latin1.txt

# No Type column: electrons negative; UTF-8, decimal commas as a German system writes them.
{
    header "wafer B" "1,0"
    printf '%s\n' "<Step 1: Variable Temperature Measurement>" "Start:${T}3/16/2023 5:51:58 PM" \
        "${hall_columns}${T}Carrier Density [1/cm³]${T}Hall Mobility [cm²/(VS)]" \
        "300${T}5000${T}0,5${T}-625${T}-1,0E+16${T}-1250" \
        "350${T}5000${T}0,4${T}-500${T}-1,25E+16${T}-1250"
} | crlf >hall_signed_utf8.txt

# A field sweep: its temperature in the last column, repeated.
{
    header "sample 7" "1"
    printf '%s\n' "<Step 1: Variable Field Measurement>" \
        "Field [G]${T}Resistivity [ohm cm]${T}Hall Coefficient [cm³/C]${T}Carrier Density [1/cm³]${T}Hall Mobility [cm²/(VS)]${T}Temperature [K]" \
        "-5000${T}1.3${T}250${T}2.5E+16${T}192${T}300" \
        "5000${T}1.3${T}250${T}2.5E+16${T}192${T}300"
} | latin1 | crlf >hall_field_sweep.txt

{ header "sample 9" "1"; iv_step "18.10.2022 16:14:26"; } | latin1 | crlf >hall_iv_only.txt

# Hall rows that are all ERROR.
{
    header "sample 9" "1"
    printf '%s\n' "<Step 1: Variable Temperature Measurement>" \
        "${hall_columns}${T}Carrier Density [1/cm³]${T}Hall Mobility [cm²/(VS)]" \
        "300${T}5000${T}ERROR${T}ERROR${T}ERROR${T}ERROR"
} | crlf >hall_only_errors.txt

# Spreadsheet exports.
{ printf '%s\n' "Temp (K);Electron density (m^-3)" "100;1,5E+21" "200;2,5e21"; } \
    | iconv -f UTF-8 -t UTF-16 >utf16_semicolons.csv
printf '%s\n' "Temperature [K]${T}\"Hole density [1/cm³]\"" "100${T}1,5e15" \
    | iconv -f UTF-8 -t UTF-16BE | { printf '\376\377'; cat; } >utf16be_tabs.txt
printf '%s\n' "\"T [K]\",p [1/m³]" "100,\"2e21\"" >quoted_per_m3.csv
printf '%s\n' "T [°C],n" "25,1e15" | latin1 >celsius_latin1.csv
printf '%s\n' "T,Carrier concentration (cm-3),Type" "100,1e15,p" "200,-3e15,N" >typed_carriers.csv

# Both table forms in one export: a temperature sweep, then a field sweep whose temperature
# stands last; both with a Type column, so a choice of columns by the first table's names finds
# them in the second wherever they stand.
{
    header "sample 7" "1.15"
    printf '%s\n' "<Step 1: Variable Temperature Measurement>" "Start:${T}18.10.2022 16:20:02" \
        "${hall_columns}${T}Type${T}Carrier Density [1/cm³]${T}Hall Mobility [cm²/(VS)]" \
        "100${T}5000${T}2.1${T}-6250${T}n${T}1.0E+15${T}2976" \
        "200${T}5000${T}1.3${T}-250${T}n${T}2.5E+16${T}192" "" \
        "<Step 2: Variable Field Measurement>" "Start:${T}18.10.2022 17:02:40" \
        "Field [G]${T}Resistivity [ohm cm]${T}Hall Coefficient [cm³/C]${T}Type${T}Carrier Density [1/cm³]${T}Hall Mobility [cm²/(VS)]${T}Temperature [K]" \
        "-5000${T}1.0${T}-200${T}n${T}3.1E+16${T}200${T}300" \
        "5000${T}1.0${T}-200${T}n${T}3.1E+16${T}200${T}300"
} | latin1 | crlf >hall_both_forms.txt

# A lab script's table: no header, blanks between the columns (T, n, and a resistivity).
printf '%s\n' "100 1.0e15 2.1" "200 2.5e16 1.3" "300 3.1e16 1.0" >unnamed_columns.txt
# A lab script's names, which no guess can read.
printf '%s\n' "Temp_K,n_Hall,rho_ohm_cm" "100,1.0e15,2.1" "200,2.5e16,1.3" >script_names.csv
# A misspelt sigma column beside names the guess knows.
printf '%s\n' "T,n,sigma_N" "100,1e15,1e14" >misspelt_sigma.csv
