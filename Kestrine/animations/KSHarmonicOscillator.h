#pragma once

#include "foundation/Object.h"

// A damped spring, sampled in time to spring a stretched view back to rest.
// Every sample makes the spring weaker and the mass lighter (down to their
// lower bounds), so later samples swing faster and die out sooner. The
// damping ratio is fixed. Main thread only.
class KSHarmonicOscillator final : public Object {
public:
    static constexpr double kDampingRatio = 0.18000000715255737;

    KSHarmonicOscillator();

    // Changes the oscillator: the spring and the mass decay first.
    double amplitudeForElapsedTime(double elapsedTime);
    // The natural and damped frequencies from the spring and the mass.
    void updateParameters();

    double startingAmplitude() const { return A; }
    void setStartingAmplitude(double amplitude) { A = amplitude; }
    // Kept for callers; the amplitude does not use it.
    double endingAmplitude() const { return Z; }
    void setEndingAmplitude(double amplitude) { Z = amplitude; }
    double springStrength() const { return k; }
    void setSpringConstant(double strength);
    double springDecay() const { return dk; }
    void setSpringDecay(double decay) { dk = decay; }
    double minimumSpringStrength() const { return mink; }
    void setMinimumSpringStrength(double strength) { mink = strength; }
    double mass() const { return m; }
    void setMass(double mass);
    double massDecay() const { return dm; }
    void setMassDecay(double decay) { dm = decay; }
    double minimumMass() const { return minm; }
    void setMinimumMass(double mass) { minm = mass; }
    double naturalFrequency() const { return psi_n; }
    double dampedFrequency() const { return psi_d; }

private:
    double A = 100;
    double Z = 1;
    double k = 1500;
    double dk = 1;
    double mink = 300;
    double m = 4;
    double dm = 0.9750000238418579;
    double minm = 0.0010000000474974513;
    double zeta = kDampingRatio;
    double psi_n = 0;
    double psi_d = 0;
};
