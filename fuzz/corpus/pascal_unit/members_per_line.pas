type
  TStrIdx = (dlA, dlB, dlC,
    dlD, dlE); TDlgIdx = (dlgX);
const cmLast = dlE;
