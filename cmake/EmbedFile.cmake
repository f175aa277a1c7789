# Writes a C++ source holding a file's bytes, so the program carries them
# wherever it runs from: cmake -DINPUT=file -DOUTPUT=source.cpp -DNAME=symbol -P EmbedFile.cmake
file(READ "${INPUT}" bytes HEX)
string(LENGTH "${bytes}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
file(WRITE "${OUTPUT}" "// Made by cmake/EmbedFile.cmake from the file of the same name in assets/.
#include <cstddef>
extern const unsigned char ${NAME}[] = {${bytes}};
extern const std::size_t ${NAME}Size = ${size};
")
