# Builds the Windows installer from the staged files, with their size for the
# installed apps list (ARPSIZE, in KiB, rounded up), the icon of its
# shortcuts and its custom action's DLL, which it keeps in tables of its own,
# not as installed files:
#   cmake -DWIXL=... -DSTAGE=... -DWXS=... -DOUT=... -DVERSION=... -DPRODUCT_CODE=... -DICON=...
#         -DKEEP_ACTION=... -DEPOCH=... [-DFAKETIME=... -DMSIBUILD=...] -P installer.cmake
file(GLOB staged "${STAGE}/*")
set(bytes 0)
foreach(file IN LISTS staged)
  file(SIZE "${file}" size)
  math(EXPR bytes "${bytes} + ${size}")
endforeach()
math(EXPR kib "(${bytes} + 1023) / 1024")
# wixl takes its files' paths from the folder it runs in, and no other kind.
file(RELATIVE_PATH icon ${STAGE} ${ICON})
file(RELATIVE_PATH keep_action ${STAGE} ${KEEP_ACTION})
# wixl stamps its database with the clock and a random package code. Built
# at the release's time (faketime), and then given a package code that
# follows from the database's bytes (msibuild), the installer is the same
# bytes from every build of one source, and a changed one another package.
# The clock stands still at that time, in UTC whatever the build's zone.
set(at_release_time "")
if(FAKETIME AND MSIBUILD)
  set(ENV{SOURCE_DATE_EPOCH} ${EPOCH})
  string(TIMESTAMP release_time "%Y-%m-%d %H:%M:%S" UTC)
  set(at_release_time env TZ=UTC ${FAKETIME} -f ${release_time})
endif()
execute_process(COMMAND ${at_release_time} ${WIXL} --arch x86 -D Version=${VERSION} -D ProductCode=${PRODUCT_CODE}
                        -D SizeKiB=${kib} -D Icon=${icon} -D KeepAction=${keep_action}
                        -o ${OUT} ${WXS}
                WORKING_DIRECTORY ${STAGE} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "wixl failed (${status})")
endif()
# The package code wixl drew is put aside first, so that the bytes hashed
# are the database's own.
function(set_package_code code)
  execute_process(COMMAND ${at_release_time} ${MSIBUILD} ${OUT} -s QUORVAL "the QUORVAL authors" "Intel;1033"
                          {${code}}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "msibuild could not set the package code (${status})")
  endif()
endfunction()
if(at_release_time)
  set_package_code(${PRODUCT_CODE})
  file(SHA256 ${OUT} database)
  string(UUID package_code NAMESPACE ${PRODUCT_CODE} NAME ${database} TYPE SHA1 UPPER)
  set_package_code(${package_code})
endif()
