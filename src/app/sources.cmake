# The window: application shell, our toolkit layer, and the window-side handlers of every
# subsystem. Included from src/CMakeLists.txt, so paths are relative to src/.
add_library(quorvane_gui STATIC
    app/about_box.cpp
    app/about_box.h
    app/quorvane_application.cpp
    app/quorvane_application.h
    app/table_headers.h
    app/text_conversion.h
    app/tform1.cpp
    app/tform1.h
    app/tform1_bindings.cpp
    app/tform1_data_page.cpp
    app/tform1_figures_page.cpp
    app/tform1_menu.cpp
    app/tform1_settings_page.cpp
    app/widget_helpers.cpp
    app/widget_helpers.h
    app/toolkit/chart.cpp
    app/toolkit/chart.h
    app/toolkit/chart_series.cpp
    app/toolkit/chart_series.h
    app/toolkit/dialogs.cpp
    app/toolkit/dialogs.h
    app/toolkit/exponent_label.cpp
    app/toolkit/exponent_label.h
    app/toolkit/file_dialog.cpp
    app/toolkit/file_dialog.h
    app/toolkit/hints.cpp
    app/toolkit/hints.h
    app/toolkit/line_buffer.h
    app/toolkit/status_bar.cpp
    app/toolkit/status_bar.h
    app/toolkit/string_grid.cpp
    app/toolkit/string_grid.h
    app/toolkit/string_grid_model.cpp
    app/toolkit/string_grid_model.h
    calc/run_command.cpp
    calc/run_thread.cpp
    calc/run_thread.h
    calc/sweep_display.cpp
    io/data_file_commands.cpp
    io/picture_export.cpp
    io/file_saving.cpp
    io/file_saving.h
    model/impurity_catalogue.cpp
    model/impurity_kind.h
    model/impurity_tables.cpp
    model/material_selection.cpp
    model/reset_commands.cpp
    view/chart_views.cpp
    view/pointer.cpp
)
set_target_properties(quorvane_gui PROPERTIES AUTOMOC ON)
target_include_directories(quorvane_gui PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorvane_gui PUBLIC
    quorvane_core
    Qt6::Widgets
    Qt6::PrintSupport
    QCustomPlotQt6::QCustomPlotQt6
)

add_executable(quorvane app/main.cpp)
target_link_libraries(quorvane PRIVATE quorvane_gui)
# The run script starts build/src/quorvane.
set_target_properties(quorvane PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
