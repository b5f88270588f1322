unit Edge;
interface
const
  cmQuit = 100; cmA = $10; cmB = cmA; cmX = -5;
  cmNeg = - -$7FFFFFFF;
  cmWrap = 99999999999;
  cmChar = #13; cmSet = [cmA, cmB];
  hcFoo = 5;  { no hc group? there is one here }
  cmZ = Undeclared;
  cmY = (3);
  cmBase = 10;
  cmNext = cmBase + 1;
CONST cdRoot = 3101 (* parenthesis comment *) ; cdTwo = 2
  cdThree = 3;
type
  TStrIdx = (
    dlA, dlB,
    dlC);
  TOther = (oA, oB);
  TDlgIdx =
  (
    dlgOne, dlgTwo
  );
  TYPEOF = 1;
CONSTRUCTOR Init;
{$IFDEF OS2}
const kbF1 = $3B00;
{$ELSE}
const kbF1 = $3B01;
{$ENDIF}
const ofA = 1; (* open comment
  ofHidden = 2;
*) ofAfter = 3;
implementation
end.
