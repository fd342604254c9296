#pragma once
// A position in the sound space.

struct SVector3 {
    SVector3() = default;
    SVector3(float px, float py, float pz) : x(px), y(py), z(pz) {}

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
