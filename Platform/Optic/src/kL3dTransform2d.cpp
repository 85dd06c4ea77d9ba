// 2-D affine transforms. Each composing operation multiplies its step onto the left of the transform.
#include <Optic/kL3dTransform2d.h>

namespace
{
// result = step * transform, with step given as its six coefficients.
kStatus Compose(const kL3dTransform2d* transform, const kL3dTransform2d& step, kL3dTransform2d* result)
{
    // A null argument is refused before anything is written, so result keeps its old value.
    if (!transform || !result)
        return kERROR_PARAMETER;

    // Copied first so that result may be the same object as transform; otherwise the new xx would
    // feed into yx.
    const kL3dTransform2d t = *transform;

    result->xx = step.xx * t.xx + step.xy * t.yx;
    result->xy = step.xx * t.xy + step.xy * t.yy;
    // The step also acts on the offset already there: scaling x by 0.5 after a shift of 10 leaves
    // a shift of 5.
    result->xt = step.xx * t.xt + step.xy * t.yt + step.xt;
    result->yx = step.yx * t.xx + step.yy * t.yx;
    result->yy = step.yx * t.xy + step.yy * t.yy;
    result->yt = step.yx * t.xt + step.yy * t.yt + step.yt;
    return kOK;
}
} // namespace

kStatus kL3dTransform2d_Identity(kL3dTransform2d* transform)
{
    if (!transform)
        return kERROR_PARAMETER;

    *transform = {1, 0, 0, 0, 1, 0};
    return kOK;
}

kStatus kL3dTransform2d_Scale(const kL3dTransform2d* transform, k64f x, k64f y, kL3dTransform2d* result)
{
    return Compose(transform, {x, 0, 0, 0, y, 0}, result);
}

// Adds to the offsets and keeps the linear part, so a shift made after Scale is in scaled units.
kStatus kL3dTransform2d_Translate(const kL3dTransform2d* transform, k64f x, k64f y, kL3dTransform2d* result)
{
    return Compose(transform, {1, 0, x, 0, 1, y}, result);
}

kStatus kL3dTransform2d_Apply(const kL3dTransform2d* transform, k64f x, k64f y, k64f* outX, k64f* outY)
{
    if (!transform || !outX || !outY)
        return kERROR_PARAMETER;

    k64f rx = transform->xx * x + transform->xy * y + transform->xt;
    k64f ry = transform->yx * x + transform->yy * y + transform->yt;

    *outX = rx;
    *outY = ry;
    return kOK;
}
