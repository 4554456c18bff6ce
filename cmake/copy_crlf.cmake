# cmake -DIN=... -DOUT=... -P copy_crlf.cmake: copies a text file with CR LF line ends, as
# Windows' own text files have them.
file(READ "${IN}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUT}" "${text}")
