# Chart views and the pointer. Included from tests/CMakeLists.txt.
quorvane_gui_test(tst_chart_views view/tst_chart_views.cpp view/form_probe.h)
quorvane_gui_test(tst_pointer view/tst_pointer.cpp view/form_probe.h)
