# Window tests: they link the window library and run offscreen. Paths are relative to tests/.
quorvane_gui_test(tst_main_window_start app/tst_main_window_start.cpp app/fake_dialogs.h)
quorvane_gui_test(tst_event_binding app/tst_event_binding.cpp app/fake_dialogs.h)
quorvane_gui_test(tst_hint_routing app/tst_hint_routing.cpp)
quorvane_gui_test(tst_about_box app/tst_about_box.cpp)
quorvane_gui_test(tst_error_display app/tst_error_display.cpp app/fake_dialogs.h)
quorvane_gui_test(tst_string_grid app/tst_string_grid.cpp)
quorvane_gui_test(tst_chart app/tst_chart.cpp)
# Bad input at every entry point: edit boxes, impurity cells, data files, save targets.
quorvane_gui_test(tst_bad_input app/tst_bad_input.cpp)
# Every text of both windows shown whole, at the system font and a quarter larger.
quorvane_gui_test(tst_readable_text app/tst_readable_text.cpp)
