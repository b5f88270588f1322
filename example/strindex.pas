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
    dlEditionName,              { 84 }
    dlGen085, dlGen086, dlGen087, dlGen088, dlGen089, dlGen090,  { 85..90 }
    dlGen091, dlGen092, dlGen093, dlGen094, dlGen095, dlGen096,  { 91..96 }
    dlGen097, dlGen098, dlGen099,  { 97..99 }

    { Panels }
    dlColorSample,              { 100 }
    dlPnl101, dlPnl102,  { 101..102 }
    dlMonoNormal,               { 103 }
    dlMonoHighlight,            { 104 }
    dlMonoUnderline,            { 105 }
    dlMonoInverse,              { 106 }
    dlPnl107, dlPnl108, dlPnl109,  { 107..109 }
    dlPanelLeft,                { 110 }
    dlPanelRight,               { 111 }
    dlColName,                  { 112 }
    dlColSize,                  { 113 }
    dlColDate,                  { 114 }
    dlColTime,                  { 115 }
    dlColDescr,                 { 116 }
    dlSelectedInfo,             { 117 }
    dlTotalInfo,                { 118 }
    dlNoFiles,                  { 119 }
    dlPnl120, dlPnl121, dlPnl122, dlPnl123, dlPnl124, dlPnl125,  { 120..125 }
    dlPnl126, dlPnl127, dlPnl128, dlPnl129, dlPnl130, dlPnl131,  { 126..131 }
    dlPnl132, dlPnl133, dlPnl134, dlPnl135, dlPnl136, dlPnl137,  { 132..137 }
    dlPnl138, dlPnl139, dlPnl140, dlPnl141, dlPnl142, dlPnl143,  { 138..143 }
    dlPnl144, dlPnl145, dlPnl146, dlPnl147, dlPnl148, dlPnl149,  { 144..149 }
    dlPnl150, dlPnl151, dlPnl152, dlPnl153, dlPnl154, dlPnl155,  { 150..155 }
    dlPnl156, dlPnl157, dlPnl158, dlPnl159, dlPnl160, dlPnl161,  { 156..161 }
    dlPnl162, dlPnl163, dlPnl164, dlPnl165, dlPnl166, dlPnl167,  { 162..167 }
    dlPnl168, dlPnl169, dlPnl170, dlPnl171, dlPnl172, dlPnl173,  { 168..173 }
    dlPnl174, dlPnl175, dlPnl176, dlPnl177, dlPnl178, dlPnl179,  { 174..179 }
    dlPnl180, dlPnl181, dlPnl182, dlPnl183, dlPnl184, dlPnl185,  { 180..185 }
    dlPnl186, dlPnl187, dlPnl188, dlPnl189, dlPnl190, dlPnl191,  { 186..191 }
    dlPnl192, dlPnl193, dlPnl194, dlPnl195, dlPnl196, dlPnl197,  { 192..197 }
    dlPnl198, dlPnl199,  { 198..199 }

    { File operations }
    dlCopying,                  { 200 }
    dlMoving,                   { 201 }
    dlDeleting,                 { 202 }
    dlCopyProgress,             { 203 }
    dlDeleteCount,              { 204 }
    dlCopyEAs,                  { 205 }
    dlSameFile,                 { 206 }
    dlFop207, dlFop208, dlFop209, dlFop210, dlFop211, dlFop212,  { 207..212 }
    dlFop213, dlFop214, dlFop215, dlFop216, dlFop217, dlFop218,  { 213..218 }
    dlFop219, dlFop220, dlFop221, dlFop222, dlFop223, dlFop224,  { 219..224 }
    dlFop225, dlFop226, dlFop227, dlFop228, dlFop229, dlFop230,  { 225..230 }
    dlFop231, dlFop232, dlFop233, dlFop234, dlFop235, dlFop236,  { 231..236 }
    dlFop237, dlFop238, dlFop239, dlFop240, dlFop241, dlFop242,  { 237..242 }
    dlFop243, dlFop244, dlFop245, dlFop246, dlFop247, dlFop248,  { 243..248 }
    dlFop249, dlFop250, dlFop251, dlFop252, dlFop253, dlFop254,  { 249..254 }
    dlFop255, dlFop256, dlFop257, dlFop258, dlFop259, dlFop260,  { 255..260 }
    dlFop261, dlFop262, dlFop263, dlFop264, dlFop265, dlFop266,  { 261..266 }
    dlFop267, dlFop268, dlFop269, dlFop270, dlFop271, dlFop272,  { 267..272 }
    dlFop273, dlFop274, dlFop275, dlFop276, dlFop277, dlFop278,  { 273..278 }
    dlFop279, dlFop280, dlFop281, dlFop282, dlFop283, dlFop284,  { 279..284 }
    dlFop285, dlFop286, dlFop287, dlFop288, dlFop289, dlFop290,  { 285..290 }
    dlFop291, dlFop292, dlFop293, dlFop294, dlFop295, dlFop296,  { 291..296 }
    dlFop297, dlFop298, dlFop299,  { 297..299 }

    { Archives }
    dlArcReading,               { 300 }
    dlArcBroken,                { 301 }
    dlArcNoPacker,              { 302 }
    dlArc303, dlArc304, dlArc305, dlArc306, dlArc307, dlArc308,  { 303..308 }
    dlArc309, dlArc310, dlArc311, dlArc312, dlArc313, dlArc314,  { 309..314 }
    dlArc315, dlArc316, dlArc317, dlArc318, dlArc319, dlArc320,  { 315..320 }
    dlArc321, dlArc322, dlArc323, dlArc324, dlArc325, dlArc326,  { 321..326 }
    dlArc327, dlArc328, dlArc329, dlArc330, dlArc331, dlArc332,  { 327..332 }
    dlArc333, dlArc334, dlArc335, dlArc336, dlArc337, dlArc338,  { 333..338 }
    dlArc339, dlArc340, dlArc341, dlArc342, dlArc343, dlArc344,  { 339..344 }
    dlArc345, dlArc346, dlArc347, dlArc348, dlArc349, dlArc350,  { 345..350 }
    dlArc351, dlArc352, dlArc353, dlArc354, dlArc355, dlArc356,  { 351..356 }
    dlArc357, dlArc358, dlArc359, dlArc360, dlArc361, dlArc362,  { 357..362 }
    dlArc363, dlArc364, dlArc365, dlArc366, dlArc367, dlArc368,  { 363..368 }
    dlArc369, dlArc370, dlArc371, dlArc372, dlArc373, dlArc374,  { 369..374 }
    dlArc375, dlArc376, dlArc377, dlArc378, dlArc379, dlArc380,  { 375..380 }
    dlArc381, dlArc382, dlArc383, dlArc384, dlArc385, dlArc386,  { 381..386 }
    dlArc387,  { 387 }

    { Screen savers and colours (read by number by the compiler) }
    (* The screen saver and colour dialogs are built by the
       resource compiler, which takes their texts by number:
       75, 81, 82, 100, 103..106, 388..409, 847..856, 982. *)
    dlSaversTitle,              { 388 }
    dlSaversAvail,              { 389 }
    dlSaversAdd,                { 390 }
    dlSaversRemove,             { 391 }
    dlSaversSelected,           { 392 }
    dlSaverNone,                { 393 }
    dlSaverStars,               { 394 }
    dlSaverClock,               { 395 }
    dlSaverBlank,               { 396 }
    dlSaverWorms,               { 397 }
    dlSaversTime,               { 398 }
    dlSaversUse,                { 399 }
    dlSaverLetters,             { 400 }
    dlSaverFire,                { 401 }
    dlSaverTestMsg,             { 402 }
    dlColorsChanged,            { 403 }
    dlColorsTitle,              { 404 }
    dlColorTry,                 { 405 }
    dlColorBack,                { 406 }
    dlColorFore,                { 407 }
    dlColorItem,                { 408 }
    dlColorGroup,               { 409 }

    { Editor }
    dlEdModified,               { 410 }
    dlEdLine,                   { 411 }
    dlEdCol,                    { 412 }
    dlEdInsert,                 { 413 }
    dlEdOverwrite,              { 414 }
    dlEdNotFound,               { 415 }
    dlEdReplacePrompt,          { 416 }
    dlEdUntitled,               { 417 }
    dlEdt418, dlEdt419, dlEdt420, dlEdt421, dlEdt422, dlEdt423,  { 418..423 }
    dlEdt424, dlEdt425, dlEdt426, dlEdt427, dlEdt428, dlEdt429,  { 424..429 }
    dlEdt430, dlEdt431, dlEdt432, dlEdt433, dlEdt434, dlEdt435,  { 430..435 }
    dlEdt436, dlEdt437, dlEdt438, dlEdt439, dlEdt440, dlEdt441,  { 436..441 }
    dlEdt442, dlEdt443, dlEdt444, dlEdt445, dlEdt446, dlEdt447,  { 442..447 }
    dlEdt448, dlEdt449, dlEdt450, dlEdt451, dlEdt452, dlEdt453,  { 448..453 }
    dlEdt454, dlEdt455, dlEdt456, dlEdt457, dlEdt458, dlEdt459,  { 454..459 }
    dlEdt460, dlEdt461, dlEdt462, dlEdt463, dlEdt464, dlEdt465,  { 460..465 }
    dlEdt466, dlEdt467, dlEdt468, dlEdt469, dlEdt470, dlEdt471,  { 466..471 }
    dlEdt472, dlEdt473, dlEdt474, dlEdt475, dlEdt476, dlEdt477,  { 472..477 }
    dlEdt478, dlEdt479, dlEdt480, dlEdt481, dlEdt482, dlEdt483,  { 478..483 }
    dlEdt484, dlEdt485, dlEdt486, dlEdt487, dlEdt488, dlEdt489,  { 484..489 }
    dlEdt490, dlEdt491, dlEdt492, dlEdt493, dlEdt494, dlEdt495,  { 490..495 }
    dlEdt496, dlEdt497, dlEdt498, dlEdt499, dlEdt500, dlEdt501,  { 496..501 }
    dlEdt502, dlEdt503, dlEdt504, dlEdt505, dlEdt506, dlEdt507,  { 502..507 }
    dlEdt508, dlEdt509, dlEdt510, dlEdt511, dlEdt512, dlEdt513,  { 508..513 }
    dlEdt514, dlEdt515, dlEdt516, dlEdt517, dlEdt518, dlEdt519,  { 514..519 }
    dlEdt520, dlEdt521, dlEdt522, dlEdt523, dlEdt524, dlEdt525,  { 520..525 }
    dlEdt526, dlEdt527, dlEdt528, dlEdt529, dlEdt530, dlEdt531,  { 526..531 }
    dlEdt532, dlEdt533, dlEdt534, dlEdt535, dlEdt536, dlEdt537,  { 532..537 }
    dlEdt538, dlEdt539, dlEdt540, dlEdt541, dlEdt542, dlEdt543,  { 538..543 }
    dlEdt544, dlEdt545, dlEdt546, dlEdt547, dlEdt548, dlEdt549,  { 544..549 }
    dlEdt550, dlEdt551, dlEdt552, dlEdt553, dlEdt554, dlEdt555,  { 550..555 }
    dlEdt556, dlEdt557, dlEdt558, dlEdt559, dlEdt560, dlEdt561,  { 556..561 }
    dlEdt562, dlEdt563, dlEdt564, dlEdt565, dlEdt566, dlEdt567,  { 562..567 }
    dlEdt568, dlEdt569, dlEdt570, dlEdt571, dlEdt572, dlEdt573,  { 568..573 }
    dlEdt574, dlEdt575, dlEdt576, dlEdt577, dlEdt578, dlEdt579,  { 574..579 }
    dlEdt580, dlEdt581, dlEdt582, dlEdt583, dlEdt584, dlEdt585,  { 580..585 }
    dlEdt586, dlEdt587, dlEdt588, dlEdt589, dlEdt590, dlEdt591,  { 586..591 }
    dlEdt592, dlEdt593, dlEdt594, dlEdt595, dlEdt596, dlEdt597,  { 592..597 }
    dlEdt598, dlEdt599,  { 598..599 }

    { Viewer }
    dlViewTitle,                { 600 }
    dlViewHexMode,              { 601 }
    dlViewTextMode,             { 602 }
    dlViw603, dlViw604, dlViw605, dlViw606, dlViw607, dlViw608,  { 603..608 }
    dlViw609, dlViw610, dlViw611, dlViw612, dlViw613, dlViw614,  { 609..614 }
    dlViw615, dlViw616, dlViw617, dlViw618, dlViw619, dlViw620,  { 615..620 }
    dlViw621, dlViw622, dlViw623, dlViw624, dlViw625, dlViw626,  { 621..626 }
    dlViw627, dlViw628, dlViw629, dlViw630, dlViw631, dlViw632,  { 627..632 }
    dlViw633, dlViw634, dlViw635, dlViw636, dlViw637, dlViw638,  { 633..638 }
    dlViw639, dlViw640, dlViw641, dlViw642, dlViw643, dlViw644,  { 639..644 }
    dlViw645, dlViw646, dlViw647, dlViw648, dlViw649, dlViw650,  { 645..650 }
    dlViw651, dlViw652, dlViw653, dlViw654, dlViw655, dlViw656,  { 651..656 }
    dlViw657, dlViw658, dlViw659, dlViw660, dlViw661, dlViw662,  { 657..662 }
    dlViw663, dlViw664, dlViw665, dlViw666, dlViw667, dlViw668,  { 663..668 }
    dlViw669, dlViw670, dlViw671, dlViw672, dlViw673, dlViw674,  { 669..674 }
    dlViw675, dlViw676, dlViw677, dlViw678, dlViw679, dlViw680,  { 675..680 }
    dlViw681, dlViw682, dlViw683, dlViw684, dlViw685, dlViw686,  { 681..686 }
    dlViw687, dlViw688, dlViw689, dlViw690, dlViw691, dlViw692,  { 687..692 }
    dlViw693, dlViw694, dlViw695, dlViw696, dlViw697, dlViw698,  { 693..698 }
    dlViw699,  { 699 }

    { Find and directory tree }
    dlSearching,                { 700 }
    dlFoundCount,               { 701 }
    dlTreeReading,              { 702 }
    dlFnd703, dlFnd704, dlFnd705, dlFnd706, dlFnd707, dlFnd708,  { 703..708 }
    dlFnd709, dlFnd710, dlFnd711, dlFnd712, dlFnd713, dlFnd714,  { 709..714 }
    dlFnd715, dlFnd716, dlFnd717, dlFnd718, dlFnd719, dlFnd720,  { 715..720 }
    dlFnd721, dlFnd722, dlFnd723, dlFnd724, dlFnd725, dlFnd726,  { 721..726 }
    dlFnd727, dlFnd728, dlFnd729, dlFnd730, dlFnd731, dlFnd732,  { 727..732 }
    dlFnd733, dlFnd734, dlFnd735, dlFnd736, dlFnd737, dlFnd738,  { 733..738 }
    dlFnd739, dlFnd740, dlFnd741, dlFnd742, dlFnd743, dlFnd744,  { 739..744 }
    dlFnd745, dlFnd746, dlFnd747, dlFnd748, dlFnd749, dlFnd750,  { 745..750 }
    dlFnd751, dlFnd752, dlFnd753, dlFnd754, dlFnd755, dlFnd756,  { 751..756 }
    dlFnd757, dlFnd758, dlFnd759, dlFnd760, dlFnd761, dlFnd762,  { 757..762 }
    dlFnd763, dlFnd764, dlFnd765, dlFnd766, dlFnd767, dlFnd768,  { 763..768 }
    dlFnd769, dlFnd770, dlFnd771, dlFnd772, dlFnd773, dlFnd774,  { 769..774 }
    dlFnd775, dlFnd776, dlFnd777, dlFnd778, dlFnd779, dlFnd780,  { 775..780 }
    dlFnd781, dlFnd782, dlFnd783, dlFnd784, dlFnd785, dlFnd786,  { 781..786 }
    dlFnd787, dlFnd788, dlFnd789, dlFnd790, dlFnd791, dlFnd792,  { 787..792 }
    dlFnd793, dlFnd794, dlFnd795, dlFnd796, dlFnd797, dlFnd798,  { 793..798 }
    dlFnd799,  { 799 }

    { Setup }
    dlSetupSaved,               { 800 }
    dlSetupOld,                 { 801 }
    dlSet802, dlSet803, dlSet804, dlSet805, dlSet806, dlSet807,  { 802..807 }
    dlSet808, dlSet809, dlSet810, dlSet811, dlSet812, dlSet813,  { 808..813 }
    dlSet814, dlSet815, dlSet816, dlSet817, dlSet818, dlSet819,  { 814..819 }
    dlSet820, dlSet821, dlSet822, dlSet823, dlSet824, dlSet825,  { 820..825 }
    dlSet826, dlSet827, dlSet828, dlSet829, dlSet830, dlSet831,  { 826..831 }
    dlSet832, dlSet833, dlSet834, dlSet835, dlSet836, dlSet837,  { 832..837 }
    dlSet838, dlSet839, dlSet840, dlSet841, dlSet842, dlSet843,  { 838..843 }
    dlSet844, dlSet845, dlSet846,  { 844..846 }

    { Colour dialog (read by number by the compiler) }
    dlAttrPlain,                { 847 }
    dlAttrBright,               { 848 }
    dlAttrBlinking,             { 849 }
    dlAttrUnderlined,           { 850 }
    dlColorMono,                { 851 }
    dlColorBlink,               { 852 }
    dlColorMonochrome,          { 853 }
    dlColorSave,                { 854 }
    dlColorLoad,                { 855 }
    dlColorDefault,             { 856 }

    { Miscellaneous }
    dlSet857, dlSet858, dlSet859, dlSet860, dlSet861, dlSet862,  { 857..862 }
    dlSet863, dlSet864, dlSet865, dlSet866, dlSet867, dlSet868,  { 863..868 }
    dlSet869, dlSet870, dlSet871, dlSet872, dlSet873, dlSet874,  { 869..874 }
    dlSet875, dlSet876, dlSet877, dlSet878, dlSet879, dlSet880,  { 875..880 }
    dlSet881, dlSet882, dlSet883, dlSet884, dlSet885, dlSet886,  { 881..886 }
    dlSet887, dlSet888, dlSet889, dlSet890, dlSet891, dlSet892,  { 887..892 }
    dlSet893, dlSet894, dlSet895, dlSet896, dlSet897, dlSet898,  { 893..898 }
    dlSet899,  { 899 }
    dlLicense,                  { 900 }
    dlMsc901, dlMsc902, dlMsc903, dlMsc904, dlMsc905, dlMsc906,  { 901..906 }
    dlMsc907, dlMsc908, dlMsc909, dlMsc910, dlMsc911, dlMsc912,  { 907..912 }
    dlMsc913, dlMsc914, dlMsc915, dlMsc916, dlMsc917, dlMsc918,  { 913..918 }
    dlMsc919, dlMsc920, dlMsc921, dlMsc922, dlMsc923, dlMsc924,  { 919..924 }
    dlMsc925, dlMsc926, dlMsc927, dlMsc928, dlMsc929, dlMsc930,  { 925..930 }
    dlMsc931, dlMsc932, dlMsc933, dlMsc934, dlMsc935, dlMsc936,  { 931..936 }
    dlMsc937, dlMsc938, dlMsc939, dlMsc940, dlMsc941, dlMsc942,  { 937..942 }
    dlMsc943, dlMsc944, dlMsc945, dlMsc946, dlMsc947, dlMsc948,  { 943..948 }
    dlMsc949, dlMsc950, dlMsc951, dlMsc952, dlMsc953, dlMsc954,  { 949..954 }
    dlMsc955, dlMsc956, dlMsc957, dlMsc958, dlMsc959, dlMsc960,  { 955..960 }
    dlMsc961, dlMsc962, dlMsc963, dlMsc964, dlMsc965, dlMsc966,  { 961..966 }
    dlMsc967, dlMsc968, dlMsc969, dlMsc970, dlMsc971, dlMsc972,  { 967..972 }
    dlMsc973, dlMsc974, dlMsc975, dlMsc976, dlMsc977, dlMsc978,  { 973..978 }
    dlMsc979, dlMsc980, dlMsc981,  { 979..981 }
    dlSaverTest,                { 982 }
    dlMsc983, dlMsc984, dlMsc985, dlMsc986, dlMsc987, dlMsc988,  { 983..988 }
    dlMsc989, dlMsc990, dlMsc991, dlMsc992, dlMsc993, dlMsc994,  { 989..994 }
    dlMsc995, dlMsc996, dlMsc997, dlMsc998,  { 995..998 }
    dlMsc999);                  { 999 }

implementation

end.
