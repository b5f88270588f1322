unit HelpCtx;

{ Help contexts (hc...) and history list numbers (hs...).

  The status line picks its keys by help context range, so the editor
  and the viewer keep their contexts inside their own ranges. }

interface

const
  hcNoContext    = 0;
  hcDragging     = 1;

  { General }
  hcAbout        = 100;
  hcQuit         = 101;
  hcPassword     = 102;
  hcCalculator   = 103;
  hcSysInfo      = 104;
  hcDiskInfo     = 105;
  hcFileInfo     = 106;
  hcPrint        = 107;

  { Panels and files }
  hcLeftMenu     = 200;
  hcRightMenu    = 201;
  hcFilesMenu    = 202;
  hcCommandsMenu = 203;
  hcOptionsMenu  = 204;
  hcPanelMode    = 205;
  hcSortOrder    = 206;
  hcPanelFilter  = 207;
  hcDrives       = 208;
  hcFileView     = 210;
  hcFileEdit     = 211;
  hcFileCopy     = 212;
  hcCopyTarget   = 213;
  hcFileMove     = 214;
  hcMkDir        = 215;
  hcDelete       = 216;
  hcAttributes   = 217;
  hcExtAttr      = 218;
  hcDescription  = 219;
  hcSplitFile    = 220;
  hcCombineFiles = 221;
  hcSelectGroup  = 222;
  hcChangeDir    = 223;

  { Commands }
  hcFindFile     = 300;
  hcFindResults  = 301;
  hcCmdHistory   = 302;
  hcDirTree      = 303;
  hcHotDirs      = 304;
  hcBookmarks    = 305;
  hcCompareDirs  = 306;
  hcUserMenu     = 307;
  hcVolumeLabel  = 308;
  hcUndelete     = 309;
  hcArcExtract   = 310;
  hcArcAdd       = 311;

  { Options }
  hcPanelSetup   = 400;
  hcInterface    = 401;
  hcConfirmations = 402;
  hcEditorSetup  = 403;
  hcViewerSetup  = 404;
  hcArcSetup     = 405;
  hcColors       = 406;
  hcPalette      = 407;
  hcSavers       = 408;
  hcSaverSetup   = 409;
  hcMouseSetup   = 410;
  hcStartup      = 411;
  hcCountry      = 412;

  { Editor: $1000..$10FF }
  hcEditorFirst  = $1000;
  hcEditorMenu   = $1001;
  hcEdSave       = $1002;
  hcEdClipboard  = $1003;
  hcEdFind       = $1004;
  hcEdReplace    = $1005;
  hcEdGotoLine   = $1006;
  hcEdCharCode   = $1007;
  hcCodeTable    = $1008;
  hcMacroRecord  = $1009;
  hcEditorLast   = $10FF;

  { Viewer: $1100..$11FF }
  hcViewerFirst  = $1100;
  hcViewerMenu   = $1101;
  hcViewerFind   = $1102;
  hcViewerLast   = $11FF;

  { Fixed contexts of the two dialogs that the resource compiler builds }
  hcSaverDialog  = 48039;
  hcColorDialog  = $BBAD;

  { History lists }
  hsCopyTarget   = 1;
  hsMkDir        = 2;
  hsFindMask     = 3;
  hsFindText     = 4;
  hsSelectMask   = 5;
  hsChangeDir    = 6;
  hsEdFind       = 7;
  hsEdReplace    = 8;
  hsGotoLine     = 9;
  hsViewerFind   = 10;
  hsArcCommand   = 11;
  hsArcName      = 12;
  hsPrinter      = 13;
  hsCalculator   = 14;
  hsFilter       = $0F;
  hsMacroName    = $10;
  hsDescription  = $11;

implementation

end.
