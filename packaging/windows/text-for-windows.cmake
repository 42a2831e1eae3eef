# cmake -DIN=file -DOUT=file -DVERSION=... -DPRODUCT_CODE=... -P text-for-windows.cmake:
# a text file with the CR LF line ends Windows expects, whichever it had, and
# the release's version and the installer's product code where it names them
# (@VERSION@, @PRODUCT_CODE@).
cmake_minimum_required(VERSION 3.25)
file(READ ${IN} text)
string(REPLACE "@VERSION@" "${VERSION}" text "${text}")
string(REPLACE "@PRODUCT_CODE@" "${PRODUCT_CODE}" text "${text}")
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
