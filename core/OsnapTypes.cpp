// Object-snap kinds.
#include "core/OsnapTypes.h"

TOsnapType Osnap3DTo2D(TOsnapType Kind) {
  switch (Kind) {
    case ost3DVertex:
      return ostEndpoint;
    case ost3DMidEdge:
      return ostMidpoint;
    case ost3DFaceCenter:
      return ostCenter;
    case ost3DKnot:
      return ostNode;
    default:
      return Kind;
  }
}
