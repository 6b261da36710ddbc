# Makes the practice tests' course in OUTPUT: the fixture's pages, and the
# lesson's video, forty seconds of a test picture with a clock and a tone in
# H.264/AAC, made with ffmpeg once (a video that long does not belong in the
# repository).
file(COPY "${SOURCE}/" DESTINATION "${OUTPUT}")
set(video "${OUTPUT}/data/take.mp4")
if(NOT EXISTS "${video}")
  find_program(FFMPEG ffmpeg REQUIRED)
  execute_process(
    COMMAND "${FFMPEG}" -loglevel error -y
            -f lavfi -i "testsrc2=size=320x180:rate=30:duration=40"
            -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=40"
            -c:v libx264 -profile:v baseline -pix_fmt yuv420p -g 30
            -c:a aac -b:a 64k -shortest -movflags +faststart "${video}.part.mp4"
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "ffmpeg could not make ${video}")
  endif()
  file(RENAME "${video}.part.mp4" "${video}")
endif()
