# One static library per folder of src/. A library sees the headers of the libraries it links and
# nothing else: each gets an include folder of its own in the build tree, holding links to its
# headers only, so including from a layer that is not linked fails to compile.
set(ZQ_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include)
# Precompiled: the Qt headers most files include, named (never given by path) so the generated header
# is the same text in every clone and ccache hits across clones. Kept to the common classes, not the
# module umbrellas: ccache hashes the precompiled file for every unit, and an umbrella's is 350 MB.
set(ZQ_PCH_DATA <QByteArray> <QDate> <QDateTime> <QDir> <QFile> <QHash> <QImage> <QList> <QObject> <QString>
  <QStringList> <QVariant> <functional> <memory> <optional> <stdexcept>)
set(ZQ_PCH_WIDGETS <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QFormLayout> <QHBoxLayout>
  <QKeyEvent> <QLabel> <QLineEdit> <QListWidget> <QMenu> <QPainter> <QPushButton> <QTableView> <QTreeWidget>
  <QVBoxLayout> <QWidget>)

# zq_library(<target> FOLDER <folder under src> [WIDGETS] [EXCLUDE <files>...] [DEPS <targets>...])
# WIDGETS marks a library with windows: it may use Qt Widgets; the others must not.
function(zq_library name)
  cmake_parse_arguments(L "WIDGETS" "FOLDER" "DEPS;EXCLUDE" ${ARGN})
  set(dir ${CMAKE_SOURCE_DIR}/src/${L_FOLDER})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  foreach(excluded IN LISTS L_EXCLUDE)
    list(REMOVE_ITEM sources ${dir}/${excluded})
  endforeach()
  add_library(${name} STATIC ${sources})

  set(include ${ZQ_INCLUDE_ROOT}/${name})
  file(REMOVE_RECURSE ${include})
  file(MAKE_DIRECTORY ${include}/${L_FOLDER})
  file(GLOB headers ${dir}/*.h)
  foreach(header IN LISTS headers)
    get_filename_component(file ${header} NAME)
    file(CREATE_LINK ${header} ${include}/${L_FOLDER}/${file} SYMBOLIC)
  endforeach()
  target_include_directories(${name} PUBLIC ${include})

  target_link_libraries(${name} PUBLIC ${L_DEPS})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  if(L_WIDGETS)
    target_link_libraries(${name} PUBLIC Qt6::Widgets)
    if(TARGET zq_ui AND NOT name STREQUAL "zq_ui")
      target_precompile_headers(${name} REUSE_FROM zq_ui)
    else()
      target_precompile_headers(${name} PRIVATE ${ZQ_PCH_DATA} ${ZQ_PCH_WIDGETS})
    endif()
  else()
    if(TARGET zq_data AND NOT name STREQUAL "zq_data")
      target_precompile_headers(${name} REUSE_FROM zq_data)
    else()
      target_precompile_headers(${name} PRIVATE ${ZQ_PCH_DATA})
    endif()
  endif()
endfunction()
