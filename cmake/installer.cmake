# Builds the Windows installer from the staged files, with their size for the
# installed apps list (ARPSIZE, in KiB, rounded up):
#   cmake -DWIXL=... -DSTAGE=... -DWXS=... -DOUT=... -DVERSION=... -DPRODUCT_CODE=... -P installer.cmake
file(GLOB staged "${STAGE}/*")
set(bytes 0)
foreach(file IN LISTS staged)
  file(SIZE "${file}" size)
  math(EXPR bytes "${bytes} + ${size}")
endforeach()
math(EXPR kib "(${bytes} + 1023) / 1024")
execute_process(COMMAND ${WIXL} --arch x86 -D Version=${VERSION} -D ProductCode=${PRODUCT_CODE} -D SizeKiB=${kib}
                        -o ${OUT} ${WXS}
                WORKING_DIRECTORY ${STAGE} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "wixl failed (${status})")
endif()
