#pragma once
#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

#include <vector>

namespace vb {

// Spring-damper drives as rows of the solver, so that they are solved together with the joint and the
// contacts. Each row drives the relative angular velocity of body A against body B about a world axis.
//
// A spring k with damper c over a step h, solved implicitly, asks the solver for
//   n·(wA - wB) = (k e + c vt) / (c + h k) - γ λ,   γ = 1 / (h (c + h k)),
// which Bullet's joint rows take as rhs and cfm = γ / A (A = the row's inverse inertia). Bullet's
// iteration only converges while that cfm is below 1; a drive that soft is stable as a plain explicit
// impulse instead, so AddSpring picks whichever form is sound and gives the same static stiffness.
class DriveConstraint : public btTypedConstraint {
public:
    DriveConstraint(btRigidBody& a, btRigidBody& b);

    void Clear() { _rows.clear(); }
    // Angular spring about world axis n: error e (rad), target velocity vt, impulse cap maxImpulse.
    void AddSpring(const btVector3& n, float k, float c, float error, float targetVelocity, float maxImpulse, float h);
    // Angular velocity servo about n, up to maxImpulse either way (lo/hi bound the impulse).
    void AddMotor(const btVector3& n, float targetVelocity, float lo, float hi);

    void getInfo1(btConstraintInfo1* info) override;
    void getInfo2(btConstraintInfo2* info) override;
    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0; }

private:
    struct Row {
        btVector3 axis;
        float rhs, cfm, lo, hi;
    };
    std::vector<Row> _rows;
};

}  // namespace vb
