# Input model: material presets, impurity catalogue and tables, All Clear. Paths are
# relative to tests/.
quorvane_gui_test(tst_material_selection model/tst_material_selection.cpp model/input_model_support.h)
quorvane_gui_test(tst_impurity_catalogue model/tst_impurity_catalogue.cpp model/input_model_support.h)
quorvane_gui_test(tst_impurity_tables model/tst_impurity_tables.cpp model/input_model_support.h)
quorvane_gui_test(tst_all_clear model/tst_all_clear.cpp model/input_model_support.h)
