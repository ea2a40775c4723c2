# One round recorded by GAME (run through EMULATOR) with the autopilot, then played back by
# HOST_GAME from the file: it must end with the recorded score and crash tile.
#   cmake -DEMULATOR=... -DGAME=... -DHOST_GAME=... -DSEED=n -DCAR=n -DWORK=dir -DRECORDER=...
#         -P RecordAndPlay.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(replay ${WORK}/round.replay)
execute_process(COMMAND python3 ${RECORDER} ${GAME} ${SEED} ${CAR} ${replay} --emulator ${EMULATOR}
                RESULT_VARIABLE recorded OUTPUT_VARIABLE round)
if(NOT recorded EQUAL 0)
  message(FATAL_ERROR "no round was recorded (seed ${SEED}, car ${CAR})")
endif()
message(STATUS "recorded: ${round}")
execute_process(COMMAND ${HOST_GAME} --headless --replay ${replay} --data-dir ${WORK}/playback
                RESULT_VARIABLE played OUTPUT_VARIABLE playback ERROR_VARIABLE why)
message(STATUS "played back: ${playback}")
if(NOT played EQUAL 0)
  message(FATAL_ERROR "the round recorded with seed ${SEED} and car ${CAR} did not play back alike "
                      "(exit ${played}): ${why}\nThe replay is kept in ${replay}")
endif()
file(REMOVE_RECURSE ${WORK})
