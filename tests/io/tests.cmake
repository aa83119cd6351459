# Save, open and picture export in the window: they link the window library and run offscreen.
quorvane_gui_test(tst_data_file_commands io/tst_data_file_commands.cpp io/io_test_support.h)
quorvane_gui_test(tst_picture_export io/tst_picture_export.cpp io/io_test_support.h)
