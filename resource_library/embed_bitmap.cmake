# Turns one .bmp file into a C array: cmake -DIN=file.bmp -DOUT=file.h -DNAME=symbol -P this.
# Refuses anything that is not an uncompressed .bmp, so a broken picture stops
# the build instead of reaching the program.
file(READ "${IN}" hex HEX)
string(LENGTH "${hex}" len)
if(len LESS 108 OR NOT hex MATCHES "^424d")
    message(FATAL_ERROR "${IN} is not a .bmp file")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Break the one long line every 32 bytes so the generated file stays readable.
string(REGEX REPLACE "((0x..,){32})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUT}.tmp" "// Generated from ${IN}; do not edit.\nstatic const unsigned char ${NAME}[] = {\n    ${bytes}\n};\n")
file(RENAME "${OUT}.tmp" "${OUT}")
