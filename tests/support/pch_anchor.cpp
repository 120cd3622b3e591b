// The translation unit that the test programs' shared precompiled header
// (gtest and gmock) is built with; it holds nothing else.
