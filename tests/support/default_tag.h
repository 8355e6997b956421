#pragma once

// The tag the program copies at start-up and after Reset Defaults, written out here
// rather than composed by the code under test.

#include <QString>

namespace huewright::testing {

inline const QString kDefaultTag =
    QStringLiteral(R"(<BODY BGCOLOR="#FFFFFF" TEXT="#000000" LINK="#0000FF" ALINK="#FF0000" VLINK="#400040">)");

}  // namespace huewright::testing
