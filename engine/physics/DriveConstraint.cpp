/*
 * Gathers angular springs and motors as rows and gives them to Bullet's solver, which takes the
 * row count from getInfo1 and the coefficients from getInfo2. AddSpring may instead push the
 * bodies at once, so each call stands for one step's worth of spring. Rows stay until Clear.
 */
#include "engine/physics/DriveConstraint.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>

namespace vb {

DriveConstraint::DriveConstraint(btRigidBody& a, btRigidBody& b) : btTypedConstraint(D6_SPRING_2_CONSTRAINT_TYPE, a, b) {}

void DriveConstraint::AddSpring(const btVector3& n, float k, float c, float error, float targetVelocity, float maxImpulse,
                                float h) {
    float soft = c + h * k;
    // A spring without stiffness or damping would divide by zero below.
    if (soft <= 0 || maxImpulse <= 0) return;
    bool otherMoves = !m_rbB.isStaticOrKinematicObject();
    float inv = n.dot(m_rbA.getInvInertiaTensorWorld() * n) + (otherMoves ? n.dot(m_rbB.getInvInertiaTensorWorld() * n) : 0);
    if (inv <= 0) return;
    // With k = 100, c = 10 and h = 0.02, soft is 12. An inv of 1 gives cfm of about 4.2 and a
    // direct impulse; an inv of 10 gives about 0.42 and a solver row.
    float cfm = 1.0f / (h * soft * inv);
    if (cfm < 0.5f) {
        _rows.push_back({n, (k * error + c * targetVelocity) / soft, cfm, -maxImpulse, maxImpulse});
        return;
    }
    // Soft enough to be stable explicitly.
    float w = n.dot(m_rbA.getAngularVelocity() - m_rbB.getAngularVelocity());
    float impulse = std::clamp(h * (k * error + c * (targetVelocity - w)), -maxImpulse, maxImpulse);
    m_rbA.applyTorqueImpulse(n * impulse);
    if (otherMoves) m_rbB.applyTorqueImpulse(-n * impulse);
}

void DriveConstraint::AddMotor(const btVector3& n, float targetVelocity, float lo, float hi) {
    if (hi <= lo) return;
    // Zero cfm makes the row rigid: it holds the target speed until the impulse reaches lo or hi.
    _rows.push_back({n, targetVelocity, 0.0f, lo, hi});
}

void DriveConstraint::getInfo1(btConstraintInfo1* info) {
    info->m_numConstraintRows = static_cast<int>(_rows.size());
    info->nub = 6 - info->m_numConstraintRows;
}

void DriveConstraint::getInfo2(btConstraintInfo2* info) {
    int skip = info->rowskip;
    for (size_t i = 0; i < _rows.size(); ++i) {
        const Row& r = _rows[i];
        // Consecutive rows lie rowskip entries apart in the solver's arrays.
        int at = static_cast<int>(i) * skip;
        for (int k = 0; k < 3; ++k) {
            info->m_J1angularAxis[at + k] = r.axis[k];
            if (info->m_J2angularAxis) info->m_J2angularAxis[at + k] = -r.axis[k];
        }
        info->m_constraintError[at] = r.rhs;
        info->cfm[at] = r.cfm;
        info->m_lowerLimit[at] = r.lo;
        info->m_upperLimit[at] = r.hi;
    }
}

}  // namespace vb
