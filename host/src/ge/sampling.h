#pragma once
// How far the host refines a curve into sample points.

namespace cadhost {

// The most points getSamplePoints gives for one curve (and the most chords a
// curve path takes for an arc).
constexpr int kMaxSamplePoints = 100000;

}  // namespace cadhost
