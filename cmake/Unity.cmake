# Unity builds: the large targets compile their files eight at a time, each batch as one
# translation unit, so the standard headers, the platform's headers and the test framework
# are parsed and their templates instantiated once per batch instead of once per file (a
# third of the compile time). TAVOLEX_UNITY=OFF compiles file by file, which is how to check
# that each file includes what it uses.
#
# Files in one batch share a translation unit, so their file-local names (anonymous
# namespaces, statics) must not meet: a file whose names meet another's is listed below and
# compiled on its own, and so is one whose system headers define macros that would rename
# what the next file of its batch declares (Xlib's None, Status, Bool…).
option(TAVOLEX_UNITY "Compile the large targets in batches of files" ON)

#
# The batches are cut from the sources in order, so a file added to a large target moves the
# files after it into other batches, where their names may meet; a new file is compiled on
# its own (listed below) until the batches are checked again.
set(TAVOLEX_UNITY_EXCLUDED
    platform/presenter/X11Clipboard.cpp
    platform/presenter/ClipboardTransfer.cpp
    tests/platform/ClipboardTransferTest.cpp
    platform/presenter/X11Desktop.cpp
    platform/presenter/DesktopDpi.cpp
    tests/platform/DesktopDpiTest.cpp
    foundation/gui/DrawingMemo.cpp
    tests/foundation/gui/DrawingMemoTest.cpp
    tests/controls/DrawingReuseTest.cpp
    platform/io/PeerCredentials.cpp
    project/NotifyWindow.cpp
    devices/EditUIImage.cpp
    tests/editor/EditsKeptDisplayTest.cpp
    tests/editor/DialogsKeptRecipesDisplayTest.cpp
    platform/ui/MessageBoxIcon.cpp
    platform/presenter/WindowDecorations.cpp
    platform/presenter/KeyboardFocus.cpp
    tools/tvx/MessageBoxTool.cpp
    tests/platform/MessageBoxDisplayTest.cpp
    tests/editor/FirstHourDisplayTest.cpp
    tests/editor/SecondHourDisplayTest.cpp
    tests/editor/StandardControlsDisplayTest.cpp
    tools/tvx/TextFit.cpp
    tests/editor/DialogsKeptDisplayTest.cpp
    platform/io/SocketSendQueue.cpp
    tests/editor/RelayDownloadDisplayTest.cpp
    tests/editor/SecondHourDownloadDisplayTest.cpp
    tools/tvx/OutputFile.cpp
    tests/editor/DesktopHabitsKeysDisplayTest.cpp
    tests/editor/DesktopHabitsDisplayTest.cpp
    tools/tvx/WholeNumber.cpp
    tests/editor/ComponentsOnEveryPlcTest.cpp
    tests/editor/ScriptsTruthDisplayTest.cpp
    tests/project/TvxScriptsTruthTest.cpp
    editor/RecoveryCopies.cpp
    platform/ui/SessionSignals.cpp
    platform/presenter/X11DisplayLoss.cpp
    tests/editor/RecoveryKeptDisplayTest.cpp
    tests/editor/FilesWholeDisplayTest.cpp
    tests/editor/DesktopsDisplayTest.cpp
)

function(tavolex_unity target)
  if(NOT TAVOLEX_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  # A batch includes its files, so a test fixture in a file's anonymous namespace looks to GCC
  # like one declared in a header and its tests draw a warning meant for headers.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  foreach(file IN LISTS TAVOLEX_UNITY_EXCLUDED)
    set_source_files_properties(${CMAKE_SOURCE_DIR}/${file} TARGET_DIRECTORY ${target}
                                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()
