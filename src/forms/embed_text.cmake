# Writes a text file (INPUT) into a C++ source (OUTPUT) as the value of
# corvanta::forms::NAME(), so that the program carries it.
file(READ ${INPUT} content)
file(WRITE ${OUTPUT}.new
     "// Made by embed_text.cmake from ${INPUT}.\n"
     "#include \"forms/${HEADER}\"\n\nnamespace corvanta::forms {\n\n"
     "const char* ${NAME}() {\n  return R\"courseware(${content})courseware\";\n}\n\n"
     "}  // namespace corvanta::forms\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
