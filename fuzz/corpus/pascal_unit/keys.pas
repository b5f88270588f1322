unit Keys;

{ Key codes: scan code in the high byte, character in the low byte. }

interface

const
  kbNoKey        = $0000;

  { Control letters }
  kbCtrlA        = $0001;
  kbCtrlR        = $0012;
  kbCtrlY        = $0019;
  kbCtrlZ        = $001A;

  { Editing keys }
  kbEsc          = $011B;
  kbBack         = $0E08;
  kbTab          = $0F09;
  kbEnter        = $1C0D;
  kbAltBack      = $0800;
  kbCtrlIns      = $0400;
  kbShiftIns     = $0500;
  kbCtrlDel      = $0600;
  kbShiftDel     = $0700;
  kbIns          = $5200;
  kbDel          = $5300;

  { Cursor keys }
  kbHome         = $4700;  kbUp   = $4800;  kbPgUp = $4900;
  kbLeft         = $4B00;  kbRight = $4D00;
  kbEnd          = $4F00;  kbDown = $5000;  kbPgDn = $5100;
  kbCtrlLeft     = $7300;
  kbCtrlRight    = $7400;
  kbCtrlEnd      = $7500;
  kbCtrlPgDn     = $7600;
  kbCtrlHome     = $7700;
  kbCtrlPgUp     = $8400;

  { Keypad }
  kbGrayStar     = $372A;
  kbGrayMinus    = $4A2D;
  kbGrayPlus     = $4E2B;

  { Function keys }
  kbF1  = $3B00;  kbF2  = $3C00;  kbF3  = $3D00;  kbF4  = $3E00;
  kbF5  = $3F00;  kbF6  = $4000;  kbF7  = $4100;  kbF8  = $4200;
  kbF9  = $4300;  kbF10 = $4400;  kbF11 = $8500;  kbF12 = $8600;

  kbShiftF1      = $5400;
  kbShiftF2      = $5500;
  kbShiftF3      = $5600;
  kbShiftF4      = $5700;
  kbShiftF5      = $5800;
  kbShiftF6      = $5900;
  kbShiftF7      = $5A00;
  kbShiftF8      = $5B00;
  kbShiftF9      = $5C00;
  kbShiftF10     = $5D00;

  kbCtrlF1       = $5E00;
  kbCtrlF2       = $5F00;
  kbCtrlF3       = $6000;
  kbCtrlF4       = $6100;
  kbCtrlF5       = $6200;
  kbCtrlF6       = $6300;
  kbCtrlF7       = $6400;
  kbCtrlF8       = $6500;
  kbCtrlF9       = $6600;
  kbCtrlF10      = $6700;

  kbAltF1        = $6800;
  kbAltF2        = $6900;
  kbAltF3        = $6A00;
  kbAltF4        = $6B00;
  kbAltF5        = $6C00;
  kbAltF6        = $6D00;
  kbAltF7        = $6E00;
  kbAltF8        = $6F00;
  kbAltF9        = $7000;
  kbAltF10       = $7100;

  { Others }
  kbAltX         = $2D00;
  kbCtrlBackslash = $2B1C;
  kbCtrlPeriod   = $3400;      { Ctrl-. as our keyboard layer reports it }
{$IFDEF OS2}
  kbCtrlTab      = $9400;
{$ELSE}
  kbCtrlTab      = $9409;
{$ENDIF}

implementation

end.
