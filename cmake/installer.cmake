# Builds the Windows installer from the staged files, with their size for the
# installed apps list (ARPSIZE, in KiB, rounded up), the icon of its
# shortcuts and its custom action's DLL, which it keeps in tables of its own,
# not as installed files:
#   cmake -DWIXL=... -DSTAGE=... -DWXS=... -DOUT=... -DVERSION=... -DPRODUCT_CODE=... -DICON=...
#         -DKEEP_ACTION=... -P installer.cmake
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
execute_process(COMMAND ${WIXL} --arch x86 -D Version=${VERSION} -D ProductCode=${PRODUCT_CODE} -D SizeKiB=${kib}
                        -D Icon=${icon} -D KeepAction=${keep_action}
                        -o ${OUT} ${WXS}
                WORKING_DIRECTORY ${STAGE} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "wixl failed (${status})")
endif()
