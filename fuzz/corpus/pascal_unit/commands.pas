unit Commands;

{ Command codes of the file manager.

  Codes up to 255 are the standard dialog commands; the file manager's
  own codes start at 1000, the editor's at $0800 and the viewer's at
  $0900.  cd... are the directory commands of the panels. }

interface

const
  { Standard dialog commands }
  cmValid        = 0;
  cmQuit         = 1;
  cmError        = 2;
  cmMenu         = 3;
  cmClose        = 4;
  cmZoom         = 5;
  cmResize       = 6;
  cmNext         = 7;
  cmPrev         = 8;
  cmHelp         = 9;
  cmOK           = 10;
  cmCancel       = 11;
  cmYes          = 12;  cmNo = 13;  cmDefault = 14;

  { Screen saver and colour dialogs (the compiler builds these two) }
  cmSaverTest    = 16;
  cmColorDefault = 229;
  cmColorLoad    = $2C24;
  cmColorTry     = $2C25;
  cmColorSave    = $2C27;

  { Directory commands }
  cdParent       = 3100;
  cdRoot         = 3101;
  cdHome         = 3102;
  cdRescan       = 3103;
  cdPrevious     = 3104;

  { Panels }
  cmPanelBrief   = 1001;
  cmPanelFull    = 1002;
  cmPanelDescr   = 1003;
  cmPanelFilter  = 1004;
  cmPanelReread  = cdRescan;   { re-reading a panel rescans its directory }
  cmLeftDrive    = 1006;
  cmRightDrive   = 1007;
  cmSortName     = 1010;
  cmSortExt      = 1011;
  cmSortTime     = 1012;
  cmSortSize     = 1013;
  cmSortDescr    = 1014;
  cmSortNone     = 1015;
  cmSortReverse  = 1016;
  cmSortDialog   = 1017;
  cmPanelSetup   = 1020;

  { Files }
  cmFileView     = 1101;
  cmFileEdit     = 1102;
  cmFileCopy     = 1103;
  cmFileMove     = 1104;
  cmMkDir        = 1105;
  cmFileDelete   = 1106;
  cmFileAttr     = 1107;
  cmFileEAs      = 1108;
  cmDescribe     = 1109;
  cmSplitFile    = 1110;
  cmCombineFiles = 1111;
  cmPrint        = 1112;
  cmSelectGroup  = 1113;
  cmUnselectGroup = 1114;
  cmInvertSel    = 1115;
  cmCopyTree     = 1116;
  cmDeleteAll    = 1117;

  MaxCopyBuffer  = 32768;      { not a command }

  { Commands menu }
  cmFindFile     = 1201;
  cmFindDrives   = 1202;
  cmFindGoto     = 1203;
  cmFindNew      = 1204;
  cmFindPanel    = 1205;
  cmCmdHistory   = 1206;
  cmHistCopy     = 1207;
  cmHistDelete   = 1208;
  cmDirTree      = 1209;
  cmHotDirs      = 1210;
  cmHotDirAdd    = 1211;
  cmHotDirRemove = 1212;
  cmBookmarks    = 1213;
  cmBookmarkSet  = 1214;
  cmBookmarkClear = 1215;
  cmCompareDirs  = 1216;
  cmUserMenu     = 1217;
  cmUserEdit     = 1218;
  cmUserInsert   = 1219;
  cmUserDelete   = 1220;
  cmDiskInfo     = 1221;
  cmSysInfo      = 1222;
  cmVolumeLabel  = 1223;
  cmUndelete     = 1224;
  cmUndelPurge   = 1225;
  cmCalculator   = 1226;
  cmCalcCopy     = 1227;

  { Options menu }
  cmInterface    = 1301;
  cmConfirmations = 1302;
  cmEditorSetup  = 1303;
  cmViewerSetup  = 1304;
  cmArcSetup     = 1305;
  cmColors       = 1306;
  cmPalette      = 1307;
  cmPaletteReset = 1308;
  cmSavers       = 1309;
  cmSaverSetup   = 1310;
  cmMouseSetup   = 1311;
  cmStartup      = 1312;
  cmCountry      = 1313;
  cmSaveSetup    = 1314;

  { Editor }
  cmEdCharLeft   = $0801;
  cmEdCharRight  = $0802;
  cmEdWordLeft   = $0803;
  cmEdWordRight  = $0804;
  cmEdLineStart  = $0805;
  cmEdLineEnd    = $0806;
  cmEdLineUp     = $0807;
  cmEdLineDown   = $0808;
  cmEdPageUp     = $0809;
  cmEdPageDown   = $080A;
  cmEdTextStart  = $080B;
  cmEdTextEnd    = $080C;
  cmEdInsMode    = $080D;
  cmEdDelChar    = $080E;
  cmEdBackSpace  = $080F;
  cmEdDelLine    = $0810;
  cmEdDelToEnd   = $0811;
  cmEdMarkBegin  = $0812;
  cmEdMarkEnd    = $0813;
  cmEdCopyBlock  = $0814;
  cmEdMoveBlock  = $0815;
  cmEdDelBlock   = $0816;
  cmEdHideBlock  = $0817;
  cmEdUndo       = $0818;
  cmEdCut        = $0819;
  cmEdCopy       = $081A;
  cmEdPaste      = $081B;
  cmEdClear      = $081C;
  cmEdClipExport = $081D;      { Win32 clipboard }
  cmEdClipImport = $081E;
  cmEdSave       = $0820;
  cmEdSaveAs     = $0821;
  cmEdLoad       = $0822;
  cmEdExit       = $0823;
  cmEdFind       = $0824;
  cmEdReplace    = $0825;
  cmEdSearchAgain = $0826;
  cmEdGotoLine   = $0827;
  cmEdChangeAll  = $0828;
  cmEdCharCode   = $0829;
  cmEdMacro      = $082A;
  cmCodeTable    = $082B;

  { Viewer }
  cmViewText     = $0901;
  cmViewHex      = $0902;
  cmViewWrap     = $0903;
  cmViewFind     = $0904;
  cmViewFindNext = $0905;
  cmViewGoto     = $0906;
  cmViewExit     = $0907;

implementation

end.
