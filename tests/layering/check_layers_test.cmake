# The layering check on small planted trees: a clean tree passes and touches
# its stamp; each planted include against the rules fails the check with a
# line that names the file, its line and the include.
#   cmake -DCHECK=<CheckLayers.cmake> -DWORK_DIR=<scratch folder> -P check_layers_test.cmake
cmake_minimum_required(VERSION 3.25)

# What every tree holds: includes each rule allows.
set(clean_files
  "resources/Rows.h|#include <vector>"
  "frame/ResultCodes.h|#pragma once"
  "frame/Context.h|#include \"resources/Rows.h\"\n#include \"aced.h\""
  "engine/Pass.cpp|#include \"engine/Pass.h\"\n#include \"frame/ResultCodes.h\"\n#include <boost/geometry.hpp>"
  "engine/Pass.h|#pragma once\n#include \"gepnt3d.h\""
  "job/Job.cpp|#include \"engine/Pass.h\"\n#include \"frame/Context.h\"\n#include \"dbents.h\""
  "ui/Button.cpp|#include \"job/Job.h\"\n#include \"resources/Rows.h\"\n  #  include \"windows.h\""
  "app/Entry.cpp|#include \"ui/Button.h\"\n#include <atlwin.h>\n// #include \"app/../job/Job.h\" in a comment"
  "platform/sdk/aced.h|#pragma once"
  "platform/sdk/gepnt3d.h|#pragma once"
  "platform/sdk/dbents.h|#pragma once"
  "platform/system/windows.h|#pragma once"
  "platform/system/atlwin.h|#pragma once"
  "platform/ed/aced.h|#pragma once"
  "platform/dxf/dxfio.h|#pragma once")

# name | planted file | its text | what the failure must say
set(cases
  "upward|frame/Dispatcher.cpp|#include \"frame/Context.h\"\n#include \"job/Job.h\"|frame/Dispatcher.cpp:2: #include \"job/Job.h\": an upward include: frame is below job"
  "upwardToTop|ui/Box.h|#pragma once\n#include \"app/Entry.h\"|ui/Box.h:2: #include \"app/Entry.h\": an upward include"
  "resourcesAtTheBottom|resources/Table.cpp|#include \"frame/Context.h\"|resources/Table.cpp:1: #include \"frame/Context.h\": an upward include"
  "engineBesideTheSeams|engine/Hull.cpp|#include \"frame/Context.h\"|engine/Hull.cpp:1: #include \"frame/Context.h\": the engine reaches the frame only through its seams"
  "engineSeamOfASubFolder|engine/Hull.cpp|#include \"frame/inner/ResultCodes.h\"|engine/Hull.cpp:1: #include \"frame/inner/ResultCodes.h\": the engine reaches the frame only"
  "upwardByAngle|engine/Hull.cpp|#include <job/Job.h>|engine/Hull.cpp:1: #include <job/Job.h>: an upward include"
  "relativeClimb|job/Job.h|#include \"../ui/Button.h\"|job/Job.h:1: #include \"../ui/Button.h\": a relative path"
  "bareName|job/read/Read.cpp|#include \"Job.h\"|job/read/Read.cpp:1: #include \"Job.h\": neither a plug-in layer's header nor a real platform header name"
  "platformArea|ui/Button.h|#include \"dxf/dxfio.h\"|ui/Button.h:1: #include \"dxf/dxfio.h\": neither a plug-in layer's header"
  "platformByAngle|frame/Context.cpp|#include <dxf/dxfio.h>|frame/Context.cpp:1: #include <dxf/dxfio.h>: a stand-in's own header, not the real platform's name"
  "standInPath|job/Job.h|#include \"ed/aced.h\"|job/Job.h:1: #include \"ed/aced.h\": neither a plug-in layer's header nor a real platform header name"
  "standInByAngle|engine/Pass.h|#include <ed/aced.h>|engine/Pass.h:1: #include <ed/aced.h>: a stand-in's own header, not the real platform's name")

function(write_tree root)
  file(REMOVE_RECURSE "${root}")
  foreach(entry ${clean_files} ${ARGN})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 path)
    list(GET parts 1 text)
    string(REPLACE "\\n" "\n" text "${text}")
    file(WRITE "${root}/${path}" "${text}\n")
  endforeach()
endfunction()

function(run_check root result output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${root} -DSTAMP=${root}/stamp -P ${CHECK}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result} ${code} PARENT_SCOPE)
  set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

set(failures "")
write_tree("${WORK_DIR}/clean")
run_check("${WORK_DIR}/clean" code output)
if(NOT code EQUAL 0 OR NOT EXISTS "${WORK_DIR}/clean/stamp")
  string(APPEND failures "clean: the check refused a tree that keeps the rules:\n${output}\n")
endif()

foreach(case ${cases})
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 path)
  list(GET parts 2 text)
  list(GET parts 3 expected)
  write_tree("${WORK_DIR}/${name}" "${path}|${text}")
  run_check("${WORK_DIR}/${name}" code output)
  # The message is wrapped nowhere, so the expected line stands in it whole.
  string(FIND "${output}" "${expected}" at)
  if(code EQUAL 0 OR at EQUAL -1 OR EXISTS "${WORK_DIR}/${name}/stamp")
    string(APPEND failures "${name}: expected a refusal saying\n  ${expected}\ngot (exit ${code}):\n${output}\n")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
