/*
 * Evaluates the closed form of an underdamped spring released from rest, with frequencies
 * recomputed from the spring and the mass after each sample's decay.
 */
#include "animations/KSHarmonicOscillator.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kE = 2.7182817f;

} // namespace

KSHarmonicOscillator::KSHarmonicOscillator() {
    updateParameters();
}

void KSHarmonicOscillator::setSpringConstant(double strength) {
    k = strength;
    updateParameters();
}

void KSHarmonicOscillator::setMass(double mass) {
    m = mass;
    updateParameters();
}

void KSHarmonicOscillator::updateParameters() {
    psi_n = std::sqrt(static_cast<float>(k / m));
    psi_d = psi_n * std::sqrt(static_cast<float>(1 - zeta * zeta));
}

double KSHarmonicOscillator::amplitudeForElapsedTime(double elapsedTime) {
    k = std::max(k * dk, mink);
    m = std::max(m * dm, minm);
    updateParameters();
    const double decay = std::pow(kE, static_cast<float>(-zeta * psi_n * elapsedTime));
    const auto phase = static_cast<float>(psi_d * elapsedTime);
    // At time 0 this gives A, and the sine term makes the starting speed zero. It divides by
    // psi_d, which must not be 0; a damping ratio below 1 keeps the root in psi_d real and
    // positive.
    return decay * (A * std::cos(phase) + (zeta * psi_n * A / psi_d) * std::sin(phase));
}
