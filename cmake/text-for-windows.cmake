# cmake -DIN=file -DOUT=file -P text-for-windows.cmake: a text file with the
# CR LF line ends Windows expects, whichever it had.
file(READ ${IN} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
