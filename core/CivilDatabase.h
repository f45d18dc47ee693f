// Distance and angle text in the drawing's unit conventions, and the
// survey-point database that follows them in this unit.
//
// The unit conventions are those of the drawing variables: linear units
// (LUNITS: 1 scientific, 2 decimal, 3 engineering, 4 architectural,
// 5 fractional; any other value is decimal) with their precision (LUPREC),
// angular units (AUNITS: 0 decimal degrees, 1 degrees/minutes/seconds,
// 2 grads, 3 radians, 4 surveyor's bearings; any other value is decimal
// degrees) with their precision (AUPREC), the base angle (ANGBASE), the
// direction (ANGDIR, 1 = clockwise) and UNITMODE. In the engineering,
// architectural and fractional modes a unit is an inch. Angles enter and
// leave in radians. Inch and second marks are '"', foot and minute marks '\''.
//
// FormatAngle writes the degree sign "°" with two-digit minutes (palette,
// prompts, canvas read-outs); AngleToText writes "d" for degrees in the style
// of typed input (command-line reports). Numbers always use "." as the
// decimal separator. None of these functions holds state; formatting never
// fails and clamps precisions to 0..8; parsing answers false (and 0) for text
// that does not convert.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// ---------------------------------------------------------------------------
// Formatting
// ---------------------------------------------------------------------------

// A length in linear unit mode `Mode` with `Precision` (decimals, significant
// digits in mode 1, the finest binary fraction 1/2^Precision in modes 4 and 5).
// Negative lengths in modes 3 to 5 are written as the length of their
// magnitude with a leading "-" (-63.5 in mode 4 is "-5'-3 1/2\"").
std::string FormatDistance(int Mode, int Precision, double Value);

// FormatDistance of X, ", " and FormatDistance of Y.
std::string FormatDistancePair(int Mode, int Precision, double X, double Y);

// An angle (radians) for the palette and prompts: "270.00°", "45°30'25.00\"",
// "100.00g", "1.57r", "N45°30'00\"E". Except in mode 4 the base angle is
// subtracted and the result negated when Direction is 1.
std::string FormatAngle(int Mode, int Precision, int Direction, double Angle, double BaseAngle);

// An angle (radians) in the style of typed input: "45.50", "45d30'15\"",
// "50.0000g", "0.7854r", "N 45d30'0\" E" (no blanks when UnitMode is 1).
std::string AngleToText(int Mode, int Precision, int Direction, int UnitMode, double Angle,
                        double BaseAngle);

// AngleToText without base angle, direction and UNITMODE, bearings written as
// degrees/minutes/seconds.
std::string AngleToTextPlain(int Mode, int Precision, double Angle);

// ---------------------------------------------------------------------------
// Parsing
// ---------------------------------------------------------------------------

// A typed length in linear unit mode `Mode` (inches in modes 3 to 5).
bool ParseDistance(std::string_view Text, int Mode, double& Value);

// A typed angle in angular unit mode `Mode`, in radians, negated when
// Direction is 1; the base angle is the caller's business.
bool ParseAngle(std::string_view Text, int Mode, int Direction, double& Angle);

// ---------------------------------------------------------------------------
// Helpers, also usable alone
// ---------------------------------------------------------------------------

// 2 to the power (N modulo 32), the modulo taken non-negative.
std::int64_t PowerOfTwo(int N);

// "Numerator/Denominator" when the numerator is not 0 and the denominator
// above 1, else empty.
std::string FractionText(std::int64_t Numerator, std::int64_t Denominator);

// The binary fraction n/d (d = 1, 2, 4, ... up to MaxDenominator) nearest to
// X, never one that rounds up to a whole (n = d); the smaller denominator on
// ties. 0/1 when every candidate rounds up. True when the numerator is not 0.
bool BestBinaryFraction(int MaxDenominator, double X, std::int64_t& Numerator,
                        std::int64_t& Denominator);

// Units per degree for a degrees/minutes/seconds precision (clamped to 0..8):
// 1, 60, 60, 3600, 3600, then 36000, 360000, ... for seconds with decimals.
std::int64_t DMSUnitsPerDegree(int Precision);

// "45d30'15\"" from a total in units of 1/UnitsPerDegree degree, as far as
// the unit reaches (degrees only for 1, minutes for 60).
std::string DMSText(std::int64_t Total, std::int64_t UnitsPerDegree, int Precision);

// Value with Precision decimals and Suffix; a value that rounds to a full
// turn (FullTurn) is written as 0.
std::string DecimalAngleText(int Precision, std::string_view Suffix, double Value, double FullTurn);

// Feet and inches text ("5'-3 1/2\"", "3/8", "2'") in inches.
bool ParseFeetInches(std::string_view Text, double& Inches);

// The whole text as a number with "." as decimal separator.
bool TryStrToFloatVal(std::string_view Text, double& Value);

// Text with the first occurrence of Ch (ASCII letters compared without case)
// replaced by Replacement, which may be empty.
std::string ReplaceFirstCharIgnoreCase(std::string_view Text, char Ch, std::string_view Replacement);
