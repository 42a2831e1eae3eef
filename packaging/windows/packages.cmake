# The Windows program's packages: the zip and, where wixl is there, the
# installer. Both take the stripped programs and the text files with the CR LF
# line ends Windows expects, staged side by side in windows-stage, every file
# dated by the last changelog entry so that every build gives the same bytes.
set(stage ${PROJECT_BINARY_DIR}/windows-stage)
set(name quorval-${QUORVAL_VERSION}-win32)
set(epoch ${QUORVAL_BUILD_TIME})
# The installer's product code follows from its version, so that two builds
# of one version are the same product and each version another one, which a
# later version's installer removes (its upgrade code stays).
string(UUID product_code NAMESPACE 6f0c1b9e-5d0a-4c55-9d3e-2b7f4a1c8e01 NAME ${name} TYPE SHA1 UPPER)

set(staged "")
foreach(pair "packaging/windows/README.txt:README.txt" "LICENSE:LICENSE.txt"
             "packaging/windows/quorval.ini.example:quorval.ini.example"
             "packaging/windows/logon-task.template.xml:logon-task.template.xml")
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 source)
  list(GET pair 1 file)
  add_custom_command(OUTPUT ${stage}/${file}
    COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/${source} -DOUT=${stage}/${file}
            -DVERSION=${QUORVAL_VERSION} "-DPRODUCT_CODE={${product_code}}"
            -P ${PROJECT_SOURCE_DIR}/packaging/windows/text-for-windows.cmake
    COMMAND touch -d @${epoch} ${stage}/${file}
    DEPENDS ${PROJECT_SOURCE_DIR}/${source} ${PROJECT_SOURCE_DIR}/packaging/windows/text-for-windows.cmake)
  list(APPEND staged ${stage}/${file})
endforeach()
foreach(program quorval quorvalw quorval-logon-task)
  # strip makes no folder: given one that is not there yet, it fails with
  # "Bad file descriptor".
  add_custom_command(OUTPUT ${stage}/${program}.exe
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
    COMMAND ${CMAKE_STRIP} -o ${stage}/${program}.exe $<TARGET_FILE:${program}>
    COMMAND touch -d @${epoch} ${stage}/${program}.exe
    DEPENDS ${program})
  list(APPEND staged ${stage}/${program}.exe)
endforeach()
# The installer's custom action is in its own table, not installed: beside the stage.
set(keep_action ${PROJECT_BINARY_DIR}/windows-installer/quorval-keep.dll)
add_custom_command(OUTPUT ${keep_action}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/windows-installer
  COMMAND ${CMAKE_STRIP} -o ${keep_action} $<TARGET_FILE:quorval-keep>
  COMMAND touch -d @${epoch} ${keep_action}
  DEPENDS quorval-keep)
list(APPEND staged ${keep_action})
# One target makes the stage, and the zip and the installer wait for it: a
# command whose output two targets list may run twice at once in a parallel
# Makefiles build.
add_custom_target(quorval_windows_stage DEPENDS ${staged})

# The zip: the program, its launcher for a task made by hand, the read-me,
# the licence and the example, in this order, at the zip's root (Windows'
# "Extract All" into C:\QUORVAL puts them there, where the read-me's task
# looks for them), without the owner's ids or extended times (zip -X), in UTC.
set(zip_files quorval.exe quorvalw.exe README.txt LICENSE.txt quorval.ini.example)
list(TRANSFORM zip_files PREPEND ${stage}/ OUTPUT_VARIABLE zip_sources)
set(zip_root ${PROJECT_BINARY_DIR}/zip)
list(TRANSFORM zip_files PREPEND ${zip_root}/ OUTPUT_VARIABLE zip_copies)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/${name}.zip
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${zip_root} ${PROJECT_BINARY_DIR}/${name}.zip
  COMMAND ${CMAKE_COMMAND} -E make_directory ${zip_root}
  COMMAND ${CMAKE_COMMAND} -E copy ${zip_sources} ${zip_root}
  COMMAND chmod u=rwX,go=rX ${zip_copies}
  COMMAND touch -d @${epoch} ${zip_copies}
  COMMAND ${CMAKE_COMMAND} -E chdir ${zip_root} ${CMAKE_COMMAND} -E env TZ=UTC
          zip -X -D -q ${PROJECT_BINARY_DIR}/${name}.zip ${zip_files}
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
  DEPENDS ${zip_sources})
add_custom_target(quorval_zip DEPENDS ${PROJECT_BINARY_DIR}/${name}.zip)
add_dependencies(quorval_zip quorval_windows_stage)

# The installer, with the product code above.
find_program(QUORVAL_WIXL wixl)
find_program(QUORVAL_FAKETIME faketime)
find_program(QUORVAL_MSIBUILD msibuild)
if(QUORVAL_WIXL)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/${name}.msi
    COMMAND ${CMAKE_COMMAND} -DWIXL=${QUORVAL_WIXL} -DSTAGE=${stage} -DVERSION=${QUORVAL_VERSION}
            -DPRODUCT_CODE=${product_code} -DICON=${PROJECT_SOURCE_DIR}/resources/quorval.ico
            -DKEEP_ACTION=${keep_action} -DEPOCH=${epoch}
            -DFAKETIME=${QUORVAL_FAKETIME} -DMSIBUILD=${QUORVAL_MSIBUILD}
            -DOUT=${PROJECT_BINARY_DIR}/${name}.msi
            -DWXS=${PROJECT_SOURCE_DIR}/packaging/windows/quorval.wxs -P ${PROJECT_SOURCE_DIR}/packaging/windows/installer.cmake
    DEPENDS ${staged} ${PROJECT_SOURCE_DIR}/packaging/windows/quorval.wxs ${PROJECT_SOURCE_DIR}/packaging/windows/installer.cmake
            ${PROJECT_SOURCE_DIR}/resources/quorval.ico
    COMMENT "Building the Windows installer")
  add_custom_target(quorval_msi ALL DEPENDS ${PROJECT_BINARY_DIR}/${name}.msi)
  add_dependencies(quorval_msi quorval_windows_stage)
endif()
