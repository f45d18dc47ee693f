// Drafting variables: the text forms of the drafting settings (angle lists,
// "x,y" pairs, angles in the angular unit kinds). The settings themselves
// join this unit later.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/GeometryText.h"

// The drafting number format, made afresh on each call: "." as decimal
// separator and no thousands separator.
velmo::NumberFormatSettings InitDraftingFormat();

// An angle given in degrees in an angular unit kind (AUNITS): 0 (and any
// unknown kind) "0.########" degrees, 1 "45d30'0\"", 2 "100g", 3
// "3.1415926536r", 4 bearings "N60d0'0\"E".
std::string FormatAngle(int UnitKind, double Degrees);

// "x,y" with each number written "0.########".
std::string FormatXYPair(double X, double Y);

// "x,y" or a single number for both. False (and 0, 0) for no part, more than
// two parts or a part that is not a number.
bool ParseXYPair(std::string_view Text, double& X, double& Y);

// The ";"-separated angles of Text (degrees, "," read as the decimal point)
// reduced to [0, 360) and written "0.########": at most 10 distinct entries in
// their first-seen order; empty and unparsable pieces are skipped.
std::vector<std::string> ParsePolarAngleList(std::string_view Text);

// The entries of ParsePolarAngleList joined by ";".
std::string NormalizePolarAngleList(std::string_view Text);

// Each entry of ParsePolarAngleList written by FormatAngle in UnitKind,
// joined by ";".
std::string FormatAngleList(std::string_view Text, int UnitKind);

// The ";"-separated angles of Text typed in UnitKind (ParseAngle, "," read as
// the decimal point) as a normalised degree list.
std::string ParseAngleListInUnits(std::string_view Text, int UnitKind);
