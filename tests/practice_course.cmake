# Makes the practice tests' course in OUTPUT: the fixture's pages, and its
# videos, made with ffmpeg once (videos that long do not belong in the
# repository): forty seconds of a test picture with a clock and a tone in
# H.264/AAC, and twenty seconds of a still checkerboard of 20-pixel squares,
# whose size on the screen shows a zoom.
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
set(pattern "${OUTPUT}/data/pattern.mp4")
if(NOT EXISTS "${pattern}")
  find_program(FFMPEG ffmpeg REQUIRED)
  execute_process(
    COMMAND "${FFMPEG}" -loglevel error -y
            -f lavfi -i "nullsrc=size=320x180:rate=30:duration=20,geq=lum='if(eq(lt(mod(X,40),20),lt(mod(Y,40),20)),235,16)':cb=128:cr=128"
            -c:v libx264 -profile:v baseline -pix_fmt yuv420p -g 30 -movflags +faststart
            "${pattern}.part.mp4"
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "ffmpeg could not make ${pattern}")
  endif()
  file(RENAME "${pattern}.part.mp4" "${pattern}")
endif()
# The count-in's clicks as the program carries them, decoded at the test
# desktops' sound card's rate (48 kHz, mono, 16-bit): what the clicks heard
# on the card are held to.
foreach(click IN ITEMS click click-accent)
  set(decoded "${OUTPUT}/${click}.raw")
  if(NOT EXISTS "${decoded}")
    find_program(FFMPEG ffmpeg REQUIRED)
    execute_process(
      COMMAND "${FFMPEG}" -loglevel error -y -i "${SOUNDS}/${click}.mp3" -f s16le -ac 1 -ar 48000
              "${decoded}.part"
      RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "ffmpeg could not decode ${click}.mp3")
    endif()
    file(RENAME "${decoded}.part" "${decoded}")
  endif()
endforeach()
