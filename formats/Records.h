#pragma once
// The fixed-width records that coordinate and code lists are parsed into.

// One row of a coordinate list: five NUL-terminated fields of at most 14 bytes each.
struct COORD_RECORD {
  char szName[15];
  char szCode[15];
  char szX[15];
  char szY[15];
  char szZ[15];
};
static_assert(sizeof(COORD_RECORD) == 75);

// One row of a code list: fixed-width fields, no terminator when a field is full.
struct PCODE_RECORD {
  char szNum[3];
  char szCode[10];
};
static_assert(sizeof(PCODE_RECORD) == 13);
