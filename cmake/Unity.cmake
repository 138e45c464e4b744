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

set(TAVOLEX_UNITY_EXCLUDED
    cloud/CloudUpload.cpp
    cloud/CommNode.cpp
    cloud/DlgCloudUpload.cpp
    comm/DlgCommSettings.cpp
    comm/DlgHMICommSettings.cpp
    comm/DlgKLNETProgress.cpp
    comm/SystemCommDevMG.cpp
    comm/WaitingDlg.cpp
    comm/export/DlgDownloadPackage.cpp
    comm/export/DlgExportUSBUpgradeCondition.cpp
    comm/export/DlgMultipleDownloadPackage.cpp
    controls/ControlAlarmList.cpp
    controls/ControlAsciiTime.cpp
    controls/ControlCurve.cpp
    controls/ControlDDList.cpp
    controls/ControlDisplayKey.cpp
    controls/ControlHistoryCurve.cpp
    controls/ControlHistoryCurveDay.cpp
    controls/ControlImageList.cpp
    controls/ControlNumber.cpp
    controls/ControlPButton.cpp
    controls/ControlPanel.cpp
    controls/ControlPanelPic.cpp
    controls/ControlProgressBar.cpp
    controls/ControlProgressBarLimit.cpp
    controls/ControlSliderBarPic.cpp
    controls/ControlText.cpp
    controls/ControlTextList.cpp
    controls/ControlTextListBase.cpp
    datafeatures/HistoryDataMG.cpp
    datafeatures/dialogs/DataDialogForm.cpp
    datafeatures/dialogs/DlgCustomPrintNodeEdit.cpp
    datafeatures/dialogs/DlgCustomPrintPrinterSet.cpp
    datafeatures/dialogs/DlgCustomPrintSettings.cpp
    datafeatures/dialogs/DlgDataLinkSettingEdit.cpp
    datafeatures/dialogs/DlgFormulaCtrls.cpp
    datafeatures/dialogs/DlgFormulaDataNodeEdit.cpp
    datafeatures/dialogs/DlgFormulaParam.cpp
    datafeatures/dialogs/DlgFormulaVariable.cpp
    datafeatures/dialogs/DigitPlaceLists.cpp
    datafeatures/dialogs/PrinterLineRows.cpp
    datafeatures/dialogs/RecipePageParts.cpp
    datafeatures/dialogs/DlgAlarmPrinterSet.cpp
    datafeatures/dialogs/DlgCustomPrintNodeVariable.cpp
    datafeatures/dialogs/DlgHistoryDataLists.cpp
    datafeatures/dialogs/DlgHistoryDataNodeEdit.cpp
    datafeatures/dialogs/DlgHistoryDataTriggerEdit.cpp
    devices/compiler/DeviceCorvaneJVQ2020GaugeRecords.cpp
    devices/compiler/DlgCompileImageQuality.cpp
    devices/plc/PLCFX2N.cpp
    devices/plc/PLCFX3.cpp
    devices/plc/PLCJVQF1C100S.cpp
    devices/plc/PLCMitsubishiBase.cpp
    editor/DlgAttributesSet.cpp
    editor/DlgCustomStatus.cpp
    editor/DlgRenameStyle.cpp
    editor/DlgScreensList.cpp
    editor/DlgScreensOrder.cpp
    editor/DlgZoom.cpp
    editor/MainFrame.cpp
    editor/MainFrameBars.cpp
    editor/TavolexView.cpp
    editor/TavolexViewStyles.cpp
    editor/settings/DlgDeviceSelect.cpp
    editor/settings/DlgEditorUISetting.cpp
    editor/settings/DlgPwdJumpPage.cpp
    editor/settings/DlgStartupSetting.cpp
    editor/settings/DlgSystemCtrlArea.cpp
    foundation/gui/DesignManagementResource.cpp
    ivrana/Modbus.cpp
    platform/gdi/GdiplusGraphicsPath.cpp
    platform/ui/EditMouse.cpp
    platform/ui/HeaderControl.cpp
    platform/ui/Input.cpp
    platform/ui/ListViewControl.cpp
    platform/ui/ListViewInput.cpp
    platform/ui/OleDataSource.cpp
    platform/ui/ToolbarControl.cpp
    platform/ui/WideEdit.cpp
    platform/win/StringW.cpp
    project/DataAttributes.cpp
    project/DisplayAttributes.cpp
    project/LayoutAttributes.cpp
    project/ScrCustomAttributes.cpp
    project/ScrStyleAttributes.cpp
    project/ScrSystemAttributes.cpp
    project/ScreenBaseDrawing.cpp
    project/events/EventNumberFormatChanged.cpp
    project/events/EventWButtonTypeChanged.cpp
    properties/ColorAttrDsp.cpp
    properties/DlgCtrlDisplayVisibleSet.cpp
    properties/DlgCtrlPermissionSet.cpp
    properties/DlgTextList.cpp
    properties/DspDisplayAttrList.cpp
    simulation/HMIExecuteLogicProcessSaving.cpp
    tests/cloud/CloudUploadTest.cpp
    tests/cloud/DlgCloudUploadTest.cpp
    tests/cloud/EditorRelayLinkTest.cpp
    tests/cloud/MQTTDataTransLinkTest.cpp
    tests/cloud/TvxCloudTest.cpp
    tests/cloud/WebExportTest.cpp
    tests/comm/DlgKLNETProgressTest.cpp
    tests/comm/DlgLoadingTest.cpp
    tests/comm/JVQCommLogicTest.cpp
    tests/controls/AnimationDateTimeBuzzerTest.cpp
    tests/controls/BoxesTest.cpp
    tests/controls/CurvesTest.cpp
    tests/controls/DigitFontTest.cpp
    tests/controls/DrawingTest.cpp
    tests/controls/HistoryCurveTest.cpp
    tests/controls/HistoryListTest.cpp
    tests/controls/ListsAndBarsTest.cpp
    tests/controls/NumberTest.cpp
    tests/controls/PanelsTest.cpp
    tests/controls/RecordsTest.cpp
    tests/controls/ShapesTest.cpp
    tests/datafeatures/DataLinkMGTest.cpp
    tests/datafeatures/FormulaDataBlockTest.cpp
    tests/datafeatures/HistoryDataTest.cpp
    tests/datafeatures/HistoryTitleExtraTest.cpp
    tests/datafeatures/dialogs/DlgAlarmPrinterSetTest.cpp
    tests/datafeatures/dialogs/DlgCustomPrintPrinterSetTest.cpp
    tests/datafeatures/dialogs/DlgCustomPrintNodeEditTest.cpp
    tests/datafeatures/dialogs/DlgCustomPrintNodeVariableTest.cpp
    tests/datafeatures/dialogs/DlgCustomPrintSettingsTest.cpp
    tests/datafeatures/dialogs/DlgDataLinkSettingEditTest.cpp
    tests/datafeatures/dialogs/DlgFormulaCtrlsTest.cpp
    tests/datafeatures/dialogs/DlgFormulaDataNodeEditTest.cpp
    tests/datafeatures/dialogs/DlgFormulaParamTest.cpp
    tests/datafeatures/dialogs/DlgFormulaVariableTest.cpp
    tests/datafeatures/dialogs/DlgHistoryDataTriggerEditTest.cpp
    tests/datafeatures/support/DataFeatureWorld.h
    tests/devices/PLCModelTest.cpp
    tests/editor/ComponentLibraryTest.cpp
    tests/editor/ControlsClipboardTest.cpp
    tests/editor/EditorProgramTest.cpp
    tests/editor/MainFrameBarsTest.cpp
    tests/editor/MainFrameTest.cpp
    tests/editor/SettingsDisplayTest.cpp
    tests/editor/StyleLibraryTest.cpp
    tests/editor/TavolexDocTest.cpp
    tests/editor/TavolexViewEditTest.cpp
    tests/editor/TavolexViewMouseTest.cpp
    tests/editor/ViewStylesTest.cpp
    tests/editor/settings/DlgDeviceSelectTest.cpp
    tests/editor/settings/DlgPwdJumpPageTest.cpp
    tests/editor/settings/DlgStartupSettingTest.cpp
    tests/foundation/gui/GUIEXToolbarStripsTest.cpp
    tests/foundation/gui/GUIEXToolbarTest.cpp
    tests/ivrana/ModbusTest.cpp
    tests/ivrana/SerialCommTest.cpp
    tests/platform/EditMouseTest.cpp
    tests/platform/ListViewTest.cpp
    tests/project/PackageTablesTest.cpp
    tests/project/ProjectCompileTest.cpp
    tests/project/ScreenEditingTest.cpp
    tests/project/ScreenTest.cpp
    tests/properties/DisplayConditionDialogsTest.cpp
    tests/properties/DlgCoordinateParamsTest.cpp
    tests/properties/SettingRowsTest.cpp
    tests/simulation/DataSavingTest.cpp
    tests/simulation/LogicWorkerTest.cpp
    tests/simulation/ScreenTouchTest.cpp
    tools/tvx/DemoFrame.cpp
    tools/tvx/FakePanelTool.cpp
    tools/tvx/Glyphs.cpp
    tools/tvx/IapTool.cpp
    tools/tvx/ModbusFrame.cpp
    tools/tvx/PlcAddr.cpp
    tools/tvx/RenderControlsSet3.cpp
    tools/tvx/RenderCurves.cpp
    tools/tvx/RenderGdiDemo.cpp
    tools/tvx/RenderKitDemo.cpp
    tools/tvx/RenderList.cpp
    tools/tvx/RenderProps.cpp
    tools/tvx/RenderScreen.cpp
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
