unit Options;

{ Option, state and grow mode flags of the views, and the button
  flags.  Only the of... values are used by the dialog files. }

interface

const
  { Options }
  ofSelectable   = $0001;
  ofTopSelect    = $0002;
  ofFirstClick   = $0004;
  ofFramed       = $0008;
  ofPreProcess   = $0010;
  ofPostProcess  = $0020;
  ofBuffered     = $0040;
  ofTileable     = $0080;
  ofCenterX      = $0100;
  ofCenterY      = $0200;
  ofCentered     = $0300;
  ofValidate     = $0400;
  ofVersion      = $3000;
  ofVersion10    = $0000;
  ofVersion20    = $1000;

  { State }
  sfVisible      = $0001;
  sfCursorVis    = $0002;
  sfShadow       = $0008;
  sfDisabled     = $0100;

  { Grow mode }
  gfGrowLoX      = $01;
  gfGrowHiX      = $04;

  { Buttons }
  bfNormal       = $00;
  bfDefault      = $01;
  bfLeftJust     = $02;
  bfBroadcast    = $04;
  bfGrabFocus    = $08;

implementation

end.
