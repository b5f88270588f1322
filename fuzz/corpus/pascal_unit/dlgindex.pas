unit DlgIndex;

{ Numbers of the objects in the compiled dialog file.  The numbers are
  the keys of the resource file, so members may only be added at the
  end.  The compiler relies on five of them:

    28  dlgColors       colour dialog
    43  dlgStatusLine   status line
    45  dlgDrives       drive chooser (a dialog type of its own)
    48  dlgSavers       screen saver dialog, built by the compiler
    57  dlgEditorKeys   editor key table }

interface

type
  TDlgIdx = (
    dlgAbout,           {  0 }
    dlgFileCopy,        {  1 }
    dlgFileMove,        {  2 }
    dlgMkDir,           {  3 }
    dlgDelete,          {  4 }
    dlgFindFile,        {  5 }
    dlgFindResults,     {  6 }
    dlgSelectGroup,     {  7 }
    dlgChangeDir,       {  8 }
    dlgAttributes,      {  9 }
    dlgPanelSetup, dlgConfirmations, dlgInterface,      { 10..12 }
    dlgEditorSetup, dlgViewerSetup,                     { 13..14 }
    dlgEdFind, dlgEdReplace, dlgEdGotoLine,             { 15..17 }
    dlgViewerFind,      { 18 }
    dlgEdCharCode,      { 19 }
    dlgCodeTable,       { 20 }
    dlgArcSetup, dlgArcExtract, dlgArcAdd,              { 21..23 }
    dlgUserMenu,        { 24 }
    dlgDirTree,         { 25 }
    dlgSortOrder,       { 26 }
    dlgCompareDirs,     { 27 }
    dlgColors,          { 28 }
    dlgPalette,         { 29 }
    dlgDiskInfo,        { 30 }
    dlgFileInfo,        { 31 }
    dlgSplitFile,       { 32 }
    dlgCombineFiles,    { 33 }
    dlgMouseSetup,      { 34 }
    dlgStartup,         { 35 }
    dlgCmdHistory,      { 36 }
    dlgHotDirs,         { 37 }
    dlgPassword,        { 38 }
    dlgQuitConfirm,     { 39 }
    dlgPrint,           { 40 }
    mnMain,             { 41 }
    mnEditor,           { 42 }
    dlgStatusLine,      { 43 }
    mnViewer,           { 44 }
    dlgDrives,          { 45 }
    dlgCountry,         { 46 }
    dlgCalculator,      { 47 }
    dlgSavers,          { 48 }
    dlgSaverSetup,      { 49 }
    dlgPanelFilter,     { 50 }
    dlgBookmarks,       { 51 }
    dlgMacroRecord,     { 52 }
    dlgDescription,     { 53 }
    dlgUndelete,        { 54 }
    dlgVolumeLabel,     { 55 }
    dlgSysInfo,         { 56 }
    dlgEditorKeys);     { 57 }

implementation

end.
