# -*- coding: utf-8 -*-
"""Named members of TStrIdx with their English and Russian texts.

Each entry is (ordinal, name, english, russian).  A text is either a
plain string, which the generator quotes, or a Src object holding the
value exactly as it is written in the language file (quotes, ^M, #13,
continuation lines and all).  Ordinals without an entry here get a
generated name from FILLERS.

The texts with ordinals 75, 81, 82, 100, 103-106, 388-392, 398, 399,
404-409, 847-856 and 982 are read by number for the screen saver and
colour dialogs, which the resource compiler builds itself: keep them
where they are.
"""


class Src:
    """A value written in language file syntax, one string per line."""

    def __init__(self, *lines):
        self.lines = list(lines)


class Cond:
    """A member defined in both branches of a ;$IFDEF symbol part."""

    def __init__(self, symbol, when_set, otherwise):
        self.symbol = symbol
        self.when_set = when_set
        self.otherwise = otherwise


COUNT = 1000          # members 0..999

# (first, last, name prefix, English text, Russian text); {n} is the ordinal
FILLERS = [
    (0, 99, 'dlGen', 'General message {n}', 'Общее сообщение {n}'),
    (100, 199, 'dlPnl', 'Panel message {n}', 'Сообщение панели {n}'),
    (200, 299, 'dlFop', 'File operation message {n}', 'Сообщение о файлах {n}'),
    (300, 387, 'dlArc', 'Archive message {n}', 'Сообщение архиватора {n}'),
    (388, 409, 'dlSav', 'Saver message {n}', 'Сообщение хранителя {n}'),
    (410, 599, 'dlEdt', 'Editor message {n}', 'Сообщение редактора {n}'),
    (600, 699, 'dlViw', 'Viewer message {n}', 'Сообщение просмотра {n}'),
    (700, 799, 'dlFnd', 'Search message {n}', 'Сообщение поиска {n}'),
    (800, 899, 'dlSet', 'Setup message {n}', 'Сообщение настройки {n}'),
    (900, 999, 'dlMsc', 'Message {n}', 'Сообщение {n}'),
]

# Section titles written as comments into the language files
SECTIONS = {
    0: 'General',
    100: 'Panels',
    200: 'File operations',
    300: 'Archives',
    388: 'Screen savers and colours (read by number by the compiler)',
    410: 'Editor',
    600: 'Viewer',
    700: 'Find and directory tree',
    800: 'Setup',
    847: 'Colour dialog (read by number by the compiler)',
    857: 'Miscellaneous',
}

# How a few names are spelt in the language files (any letter case is
# accepted there); trailing-comma-free lines are marked with a space.
SPELLING = {
    1: ('DLNO', 'dlno'),
    2: ('dlAll ', 'dlAll '),
    81: ('dlcancel', 'DLCANCEL'),
    104: ('DlMonoHighlight', 'DLMONOHIGHLIGHT'),
    333: ('DLARC333', 'dlarc333'),
}

MONTHS = [
    ('January', 'Январь'), ('February', 'Февраль'), ('March', 'Март'),
    ('April', 'Апрель'), ('May', 'Май'), ('June', 'Июнь'),
    ('July', 'Июль'), ('August', 'Август'), ('September', 'Сентябрь'),
    ('October', 'Октябрь'), ('November', 'Ноябрь'), ('December', 'Декабрь'),
]
DAYS = [
    ('Sun', 'Вс'), ('Mon', 'Пн'), ('Tue', 'Вт'), ('Wed', 'Ср'),
    ('Thu', 'Чт'), ('Fri', 'Пт'), ('Sat', 'Сб'),
]

NAMED = [
    # General
    (0, 'dlYes', '~Y~es', '~Д~а'),
    (1, 'dlNo', '~N~o', '~Н~ет'),
    (2, 'dlAll', '~A~ll', '~В~се'),
    (3, 'dlSkip', '~S~kip', '~П~ропустить'),
    (4, 'dlRetry', '~R~etry', 'П~о~втор'),
    (5, 'dlAbort', 'A~b~ort', 'П~р~ервать'),
    (6, 'dlIgnore', '~I~gnore', '~И~гнорировать'),
    (7, 'dlAppend', 'A~p~pend', '~Д~описать'),
    (8, 'dlOverwrite', '~O~verwrite', '~З~аменить'),
    (9, 'dlInformation', 'Information', 'Информация'),
    (10, 'dlWarning', 'Warning', 'Предупреждение'),
    (11, 'dlError', 'Error', 'Ошибка'),
    (12, 'dlConfirmation', 'Confirmation', 'Подтверждение'),
    (13, 'dlPleaseWait', 'Please wait...', 'Подождите...'),
    (14, 'dlQuitPrompt', 'Do you want to quit?', 'Завершить работу?'),
    (15, 'dlCantOpen',
     Src("'Can''t open file %s'"),
     Src("'Не удается открыть файл %s'")),
    (16, 'dlCantCreate',
     Src("'Can''t create file %s'"),
     Src("'Не удается создать файл %s'")),
    (17, 'dlDiskFull', 'The disk is full', 'Диск заполнен'),
    (18, 'dlFileExists',
     Src("^C'File'^M^C'%s'^M^C'already exists'"),
     Src("^C'Файл'^M^C'%s'^M^C'уже существует'")),
    (19, 'dlBytes', 'bytes', 'байт'),
    (20, 'dlFilesWord', 'files', 'файлов'),
    (21, 'dlDirsWord', 'directories', 'каталогов'),
    (22, 'dlFreeSpace', '%s bytes free', 'Свободно %s байт'),
    (23, 'dlUpDir', 'UP--DIR', 'ВВЕРХ'),
    (24, 'dlSubDir', 'SUB-DIR', 'КАТАЛОГ'),
    (25, 'dlDriveNotReady',
     Src("'Drive %s: is not ready.'#13#10'Insert a disk and choose Retry.'"),
     Src("'Дисковод %s: не готов.'#13#10'Вставьте диск и выберите \"Повтор\".'")),
    (26, 'dlAccessDenied', 'Access denied', 'Доступ запрещен'),
    (27, 'dlNoMemory', 'Not enough memory', 'Недостаточно памяти'),
    (28, 'dlReadError', 'Read error on %s', 'Ошибка чтения: %s'),
    (29, 'dlWriteError', 'Write error on %s', 'Ошибка записи: %s'),
    (30, 'dlFileInUse',
     Src("'The operation could not be completed because ' +",
         "  'the file is in use by another program. ' +",
         "  'Close that program and try again.'"),
     Src("'Операцию не удалось завершить: ' +",
         "  'файл занят другой программой. ' +",
         "  'Закройте ее и повторите попытку.'")),
] + [
    (40 + i, 'dlMonth' + en[:3], en, ru) for i, (en, ru) in enumerate(MONTHS)
] + [
    (52 + i, 'dlDay' + en, en, ru) for i, (en, ru) in enumerate(DAYS)
] + [
    (60, 'dlKB', 'KB', 'КБ'),
    (61, 'dlMB', 'MB', 'МБ'),
    (62, 'dlGB', 'GB', 'ГБ'),
    (75, 'dlOK', '~O~K', '~O~K'),
    (76, 'dlClose', '~C~lose', '~З~акрыть'),
    (77, 'dlStop', 'S~t~op', '~С~топ'),
    (78, 'dlContinue', 'C~o~ntinue', '~П~родолжить'),
    (79, 'dlBrowse', '~B~rowse', '~О~бзор'),
    (80, 'dlApply', '~A~pply', 'П~р~именить'),
    (81, 'dlCancel', 'Cancel', 'Отмена'),
    (82, 'dlHelp', '~H~elp', '~С~правка'),
    (83, 'dlNoText', Src(), Src()),
    (84, 'dlEditionName',
     Src("'Edition for ' +",
         ";$IFDEF OS2",
         "  'OS/2'",
         ";$ELSE",
         "  'Win32'",
         ";$ENDIF"),
     Src("'Версия для ' +",
         ";$IFDEF OS2",
         "  'OS/2'",
         ";$ELSE",
         "  'Win32'",
         ";$ENDIF")),
    # Panels
    (100, 'dlColorSample', 'Text Text Text', 'Текст Текст Текст'),
    (103, 'dlMonoNormal', 'Normal', 'Обычный'),
    (104, 'dlMonoHighlight', 'Highlight', 'Яркий'),
    (105, 'dlMonoUnderline', 'Underline', 'Подчеркнутый'),
    (106, 'dlMonoInverse', 'Inverse', 'Инверсный'),
    (110, 'dlPanelLeft', 'Left', 'Левая'),
    (111, 'dlPanelRight', 'Right', 'Правая'),
    (112, 'dlColName', 'Name', 'Имя'),
    (113, 'dlColSize', 'Size', 'Размер'),
    (114, 'dlColDate', 'Date', 'Дата'),
    (115, 'dlColTime', 'Time', 'Время'),
    (116, 'dlColDescr', 'Description', 'Описание'),
    (117, 'dlSelectedInfo', '%s bytes in %d selected files',
     '%s байт в %d выбранных файлах'),
    (118, 'dlTotalInfo', '%s bytes in %d files', '%s байт в %d файлах'),
    (119, 'dlNoFiles', 'No files', 'Нет файлов'),
    # File operations
    (200, 'dlCopying', 'Copying', 'Копирование'),
    (201, 'dlMoving', 'Moving', 'Перемещение'),
    (202, 'dlDeleting', 'Deleting', 'Удаление'),
    (203, 'dlCopyProgress',
     Src("^C'Copying'^M +",
         "  ^C'%s'^M +",
         "  ^C'to'^M +",
         "  ^C'%s'"),
     Src("^C'Копируется'^M +",
         "  ^C'%s'^M +",
         "  ^C'в'^M +",
         "  ^C'%s'")),
    (204, 'dlDeleteCount', 'Delete %d files?', 'Удалить файлы (%d)?'),
    (205, 'dlCopyEAs',
     Cond('EXTATTR',
          Src("'Copying extended attributes of %s'"),
          Src("'Extended attributes of %s are lost'")),
     Cond('EXTATTR',
          Src("'Копируются расширенные атрибуты %s'"),
          Src("'Расширенные атрибуты %s теряются'"))),
    (206, 'dlSameFile', 'A file cannot be copied onto itself',
     'Нельзя копировать файл сам в себя'),
    # Archives
    (300, 'dlArcReading', 'Reading the archive...', 'Чтение архива...'),
    (301, 'dlArcBroken', 'The archive %s is damaged', 'Архив %s поврежден'),
    (302, 'dlArcNoPacker', 'No packer is set up for %s',
     'Для %s не задан архиватор'),
    # Screen savers and colours
    (388, 'dlSaversTitle', 'Screen savers', 'Хранители экрана'),
    (389, 'dlSaversAvail', 'A~v~ailable', 'Д~о~ступные'),
    (390, 'dlSaversAdd', '~A~dd', '~Д~обавить'),
    (391, 'dlSaversRemove', '~R~emove', '~У~брать'),
    (392, 'dlSaversSelected', '~S~elected', '~В~ыбранные'),
    (393, 'dlSaverNone', '(none)', '(нет)'),
    (394, 'dlSaverStars', 'Stars', 'Звезды'),
    (395, 'dlSaverClock', 'Clock', 'Часы'),
    (396, 'dlSaverBlank', 'Blank screen', 'Пустой экран'),
    (397, 'dlSaverWorms', 'Worms', 'Червяки'),
    (398, 'dlSaversTime', '~T~ime (min)', 'В~р~емя (мин)'),
    (399, 'dlSaversUse', '~U~se savers', '~И~спользовать'),
    (400, 'dlSaverLetters', 'Falling letters', 'Падающие буквы'),
    (401, 'dlSaverFire', 'Fire', 'Огонь'),
    (402, 'dlSaverTestMsg', 'Press any key to end the test',
     'Нажмите любую клавишу для окончания'),
    (403, 'dlColorsChanged', 'The colours have been changed. Save them?',
     'Цвета изменены. Сохранить?'),
    (404, 'dlColorsTitle', 'Colors', 'Цвета'),
    (405, 'dlColorTry', '~T~ry', '~П~роба'),
    (406, 'dlColorBack', '~B~ackground', '~Ф~он'),
    (407, 'dlColorFore', '~F~oreground', '~С~имволы'),
    (408, 'dlColorItem', '~I~tem', '~Э~лемент'),
    (409, 'dlColorGroup', '~G~roup', '~Г~руппа'),
    # Editor
    (410, 'dlEdModified', 'The file %s has been modified. Save it?',
     'Файл %s изменен. Сохранить?'),
    (411, 'dlEdLine', 'Line', 'Стр'),
    (412, 'dlEdCol', 'Col', 'Кол'),
    (413, 'dlEdInsert', 'Ins', 'Вст'),
    (414, 'dlEdOverwrite', 'Ovr', 'Зам'),
    (415, 'dlEdNotFound',
     Src("^C'Text not found:'^M^C'\"%s\"'"),
     Src("^C'Текст не найден:'^M^C'\"%s\"'")),
    (416, 'dlEdReplacePrompt', 'Replace this occurrence?', 'Заменить?'),
    (417, 'dlEdUntitled', 'Untitled', 'Безымянный'),
    # Viewer
    (600, 'dlViewTitle', 'View', 'Просмотр'),
    (601, 'dlViewHexMode', 'Hex', 'Hex'),
    (602, 'dlViewTextMode', 'Text', 'Текст'),
    # Find and tree
    (700, 'dlSearching', 'Searching...', 'Поиск...'),
    (701, 'dlFoundCount', '%d file(s) found', 'Найдено файлов: %d'),
    (702, 'dlTreeReading', 'Reading the directory tree...',
     'Чтение дерева каталогов...'),
    # Setup
    (800, 'dlSetupSaved', 'Setup saved', 'Настройки сохранены'),
    (801, 'dlSetupOld', 'The setup file is from an older version',
     'Файл настроек от старой версии'),
    # Colour dialog
    (847, 'dlAttrPlain', 'Plain', 'Простой'),
    (848, 'dlAttrBright', 'Bright', 'Яркий'),
    (849, 'dlAttrBlinking', 'Blinking', 'Мерцающий'),
    (850, 'dlAttrUnderlined', 'Underlined', 'Подчеркнутый'),
    (851, 'dlColorMono', '~C~olor', '~Ц~вет'),
    (852, 'dlColorBlink', 'Bli~n~king', 'Ме~р~цание'),
    (853, 'dlColorMonochrome', '~M~onochrome', '~М~онохром'),
    (854, 'dlColorSave', '~S~ave', '~З~апись'),
    (855, 'dlColorLoad', '~L~oad', '~Ч~тение'),
    (856, 'dlColorDefault', '~D~efault', 'По ~у~молчанию'),
    # Miscellaneous
    (900, 'dlLicense',
     Cond('DEMO',
          Src("'Evaluation copy: ' +", "  'please register'"),
          Src("'Registered copy'")),
     Cond('DEMO',
          Src("'Ознакомительная версия: ' +", "  'пожалуйста, зарегистрируйтесь'"),
          Src("'Зарегистрированная копия'"))),
    (982, 'dlSaverTest', 'T~e~st', '~Т~ест'),
]
