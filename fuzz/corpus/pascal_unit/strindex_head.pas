unit StrIndex;

{ Numbers of the user interface strings.  The ordinal of a member is
  the key of its string in the compiled language file, so members may
  only be added at the end.  The texts are in english.lng and
  russian.lng. }

interface

type
  TStrIdx = (

    { General }
    dlYes,                      { 0 }
    dlNo,                       { 1 }
    dlAll,                      { 2 }
    dlSkip,                     { 3 }
    dlRetry,                    { 4 }
    dlAbort,                    { 5 }
    dlIgnore,                   { 6 }
    dlAppend,                   { 7 }
    dlOverwrite,                { 8 }
    dlInformation,              { 9 }
    dlWarning,                  { 10 }
    dlError,                    { 11 }
    dlConfirmation,             { 12 }
    dlPleaseWait,               { 13 }
    dlQuitPrompt,               { 14 }
    dlCantOpen,                 { 15 }
    dlCantCreate,               { 16 }
    dlDiskFull,                 { 17 }
    dlFileExists,               { 18 }
    dlBytes,                    { 19 }
    dlFilesWord,                { 20 }
    dlDirsWord,                 { 21 }
    dlFreeSpace,                { 22 }
    dlUpDir,                    { 23 }
    dlSubDir,                   { 24 }
    dlDriveNotReady,            { 25 }
    dlAccessDenied,             { 26 }
    dlNoMemory,                 { 27 }
    dlReadError,                { 28 }
    dlWriteError,               { 29 }
    dlFileInUse,                { 30 }
    dlGen031, dlGen032, dlGen033, dlGen034, dlGen035, dlGen036,  { 31..36 }
    dlGen037, dlGen038, dlGen039,  { 37..39 }
    dlMonthJan,                 { 40 }
    dlMonthFeb,                 { 41 }
    dlMonthMar,                 { 42 }
    dlMonthApr,                 { 43 }
    dlMonthMay,                 { 44 }
    dlMonthJun,                 { 45 }
    dlMonthJul,                 { 46 }
    dlMonthAug,                 { 47 }
    dlMonthSep,                 { 48 }
    dlMonthOct,                 { 49 }
    dlMonthNov,                 { 50 }
    dlMonthDec,                 { 51 }
    dlDaySun,                   { 52 }
    dlDayMon,                   { 53 }
    dlDayTue,                   { 54 }
    dlDayWed,                   { 55 }
    dlDayThu,                   { 56 }
    dlDayFri,                   { 57 }
    dlDaySat,                   { 58 }
    dlGen059,  { 59 }
    dlKB,                       { 60 }
    dlMB,                       { 61 }
    dlGB,                       { 62 }
    dlGen063, dlGen064, dlGen065, dlGen066, dlGen067, dlGen068,  { 63..68 }
    dlGen069, dlGen070, dlGen071, dlGen072, dlGen073, dlGen074,  { 69..74 }
    dlOK,                       { 75 }
    dlClose,                    { 76 }
    dlStop,                     { 77 }
    dlContinue,                 { 78 }
    dlBrowse,                   { 79 }
    dlApply,                    { 80 }
    dlCancel,                   { 81 }
    dlHelp,                     { 82 }
    dlNoText,                   { 83 }
    dlEnd);
implementation
end.
