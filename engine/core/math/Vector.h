/*
 * Provides small value types for 2D, 3D and 4D coordinates and integer pairs, with component-wise
 * arithmetic written inline. Larger operations build on smaller ones: distances subtract and then
 * measure, and the operator spellings of the products forward to the named ones. Exact equality is
 * separate from the tolerance tests, which compare axis by axis.
 */
#pragma once
// Vectors in centimetres: X forward, Y right, Z up (left-handed).
#include <cmath>
#include <string>

#include "engine/core/math/MathUtility.h"

// Declared only, because Rotator.h includes this header. Code that calls Rotation() must include
// Rotator.h to get the complete type.
struct FRotator;

struct FVector2D {
  double X = 0, Y = 0;

  constexpr FVector2D() = default;
  constexpr FVector2D(double InX, double InY) : X(InX), Y(InY) {}
  // Explicit, so a bare number does not silently turn into a vector with equal components.
  explicit constexpr FVector2D(double V) : X(V), Y(V) {}

  static const FVector2D ZeroVector;
  static const FVector2D UnitVector;

  constexpr FVector2D operator+(const FVector2D& V) const { return {X + V.X, Y + V.Y}; }
  constexpr FVector2D operator-(const FVector2D& V) const { return {X - V.X, Y - V.Y}; }
  // Multiplies axis by axis and returns a vector; use Dot for the scalar product.
  constexpr FVector2D operator*(const FVector2D& V) const { return {X * V.X, Y * V.Y}; }
  // There is no zero check: with IEEE doubles a zero divisor gives infinity, or NaN for 0/0.
  constexpr FVector2D operator/(const FVector2D& V) const { return {X / V.X, Y / V.Y}; }
  constexpr FVector2D operator*(double S) const { return {X * S, Y * S}; }
  constexpr FVector2D operator/(double S) const { return {X / S, Y / S}; }
  constexpr FVector2D operator-() const { return {-X, -Y}; }
  FVector2D& operator+=(const FVector2D& V) { X += V.X; Y += V.Y; return *this; }
  FVector2D& operator-=(const FVector2D& V) { X -= V.X; Y -= V.Y; return *this; }
  FVector2D& operator*=(double S) { X *= S; Y *= S; return *this; }
  FVector2D& operator/=(double S) { X /= S; Y /= S; return *this; }
  // Compares exactly, so values that went through rounding should use Equals; a vector holding NaN
  // is not equal to itself.
  constexpr bool operator==(const FVector2D& V) const = default;

  constexpr double Dot(const FVector2D& V) const { return X * V.X + Y * V.Y; }
  double Size() const { return std::sqrt(X * X + Y * Y); }
  // Avoids the square root, which is enough for comparing lengths as long as the limit is squared
  // too.
  constexpr double SizeSquared() const { return X * X + Y * Y; }
  bool IsNearlyZero(double Tolerance = UE_KINDA_SMALL_NUMBER) const {
    // Tests each axis rather than the length, so (Tolerance, Tolerance) passes although it is
    // about 1.41 times Tolerance long.
    return std::abs(X) <= Tolerance && std::abs(Y) <= Tolerance;
  }
  bool Equals(const FVector2D& V, double Tolerance = UE_KINDA_SMALL_NUMBER) const {
    return std::abs(X - V.X) <= Tolerance && std::abs(Y - V.Y) <= Tolerance;
  }
  // Tolerance is compared with the squared length: a tolerance of 0.01 returns zero for vectors up
  // to about 0.1 long.
  FVector2D GetSafeNormal(double Tolerance = UE_SMALL_NUMBER) const;
  static double Distance(const FVector2D& A, const FVector2D& B) { return (B - A).Size(); }
  std::string ToString() const;  // "X=1.000 Y=2.000"
};
// Lets the scalar stand on the left as well.
inline constexpr FVector2D operator*(double S, const FVector2D& V) { return V * S; }

// Integer pair for pixel positions and image sizes. The arithmetic stays in int32_t, so results
// must fit that type.
struct FIntPoint {
  int32_t X = 0, Y = 0;

  constexpr FIntPoint() = default;
  constexpr FIntPoint(int32_t InX, int32_t InY) : X(InX), Y(InY) {}

  static const FIntPoint ZeroValue;

  constexpr FIntPoint operator+(const FIntPoint& P) const { return {X + P.X, Y + P.Y}; }
  constexpr FIntPoint operator-(const FIntPoint& P) const { return {X - P.X, Y - P.Y}; }
  constexpr FIntPoint operator*(int32_t S) const { return {X * S, Y * S}; }
  // Integer division drops the fraction towards zero, so -3 / 2 gives -1; S must not be 0.
  constexpr FIntPoint operator/(int32_t S) const { return {X / S, Y / S}; }
  constexpr bool operator==(const FIntPoint& P) const = default;
  // Unlike Size() on the vectors this is no length: 1920 by 1080 gives 2073600. The product must
  // fit in int32_t.
  constexpr int32_t Size() const { return X * Y; }  // area, for image sizes
  std::string ToString() const;  // "X=1 Y=2"
};

// The 3D vector used for positions, directions and per-axis scales alike; nothing in the type
// records which one a value is, so the caller has to pick the matching operation.
struct FVector {
  double X = 0, Y = 0, Z = 0;

  constexpr FVector() = default;
  constexpr FVector(double InX, double InY, double InZ) : X(InX), Y(InY), Z(InZ) {}
  explicit constexpr FVector(double V) : X(V), Y(V), Z(V) {}
  constexpr FVector(const FVector2D& V, double InZ) : X(V.X), Y(V.Y), Z(InZ) {}

  static const FVector ZeroVector;
  static const FVector OneVector;
  static const FVector UpVector;       // +Z
  static const FVector DownVector;     // -Z
  static const FVector ForwardVector;  // +X
  static const FVector BackwardVector; // -X
  static const FVector RightVector;    // +Y
  static const FVector LeftVector;     // -Y

  constexpr FVector operator+(const FVector& V) const { return {X + V.X, Y + V.Y, Z + V.Z}; }
  constexpr FVector operator-(const FVector& V) const { return {X - V.X, Y - V.Y, Z - V.Z}; }
  // Axis-by-axis product, which is how FTransform applies its scale.
  constexpr FVector operator*(const FVector& V) const { return {X * V.X, Y * V.Y, Z * V.Z}; }
  constexpr FVector operator/(const FVector& V) const { return {X / V.X, Y / V.Y, Z / V.Z}; }
  constexpr FVector operator*(double S) const { return {X * S, Y * S, Z * S}; }
  constexpr FVector operator/(double S) const { return {X / S, Y / S, Z / S}; }
  // Shifts every component by S; it does not lengthen the vector along its direction.
  constexpr FVector operator+(double S) const { return {X + S, Y + S, Z + S}; }
  constexpr FVector operator-(double S) const { return {X - S, Y - S, Z - S}; }
  constexpr FVector operator-() const { return {-X, -Y, -Z}; }
  FVector& operator+=(const FVector& V) { X += V.X; Y += V.Y; Z += V.Z; return *this; }
  FVector& operator-=(const FVector& V) { X -= V.X; Y -= V.Y; Z -= V.Z; return *this; }
  FVector& operator*=(const FVector& V) { X *= V.X; Y *= V.Y; Z *= V.Z; return *this; }
  FVector& operator*=(double S) { X *= S; Y *= S; Z *= S; return *this; }
  FVector& operator/=(double S) { X /= S; Y /= S; Z /= S; return *this; }
  constexpr bool operator==(const FVector& V) const = default;
  // Index 0 is X and 1 is Y; whatever else is passed, including a negative index, selects Z.
  double& operator[](int Index) { return Index == 0 ? X : (Index == 1 ? Y : Z); }
  double operator[](int Index) const { return Index == 0 ? X : (Index == 1 ? Y : Z); }

  // Dot and cross products (also spelled | and ^ as in the engine).
  constexpr double Dot(const FVector& V) const { return X * V.X + Y * V.Y + Z * V.Z; }
  // Order matters, since swapping the operands flips the sign: (1,0,0) with (0,1,0) gives (0,0,1).
  // Parallel vectors give zero.
  constexpr FVector Cross(const FVector& V) const {
    return {Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X};
  }
  // In C++ | and ^ bind more loosely than comparisons and +, so write (A | B) > 0; without the
  // parentheses B > 0 is evaluated first.
  constexpr double operator|(const FVector& V) const { return Dot(V); }
  constexpr FVector operator^(const FVector& V) const { return Cross(V); }
  static constexpr double DotProduct(const FVector& A, const FVector& B) { return A.Dot(B); }
  static constexpr FVector CrossProduct(const FVector& A, const FVector& B) { return A.Cross(B); }

  double Size() const { return std::sqrt(X * X + Y * Y + Z * Z); }
  constexpr double SizeSquared() const { return X * X + Y * Y + Z * Z; }
  double Size2D() const { return std::sqrt(X * X + Y * Y); }
  double GetMax() const { return FMath::Max3(X, Y, Z); }
  double GetMin() const { return FMath::Min3(X, Y, Z); }
  // Ignores signs: (-5,2,1) gives 5, where GetMax gives 2.
  double GetAbsMax() const { return FMath::Max3(std::abs(X), std::abs(Y), std::abs(Z)); }
  FVector GetAbs() const { return {std::abs(X), std::abs(Y), std::abs(Z)}; }
  bool IsNearlyZero(double Tolerance = UE_KINDA_SMALL_NUMBER) const {
    return std::abs(X) <= Tolerance && std::abs(Y) <= Tolerance && std::abs(Z) <= Tolerance;
  }
  // Exact test with no tolerance; negative zero counts as zero.
  bool IsZero() const { return X == 0 && Y == 0 && Z == 0; }
  bool Equals(const FVector& V, double Tolerance = UE_KINDA_SMALL_NUMBER) const {
    return std::abs(X - V.X) <= Tolerance && std::abs(Y - V.Y) <= Tolerance && std::abs(Z - V.Z) <= Tolerance;
  }
  // True for infinities as well as NaN, since both fail isfinite.
  bool ContainsNaN() const { return !std::isfinite(X) || !std::isfinite(Y) || !std::isfinite(Z); }
  // Unit vector, or ResultIfZero when the length is (nearly) zero.
  FVector GetSafeNormal(double Tolerance = UE_SMALL_NUMBER) const;
  // Tolerance has no default here, so calls with one argument or none can only mean the overload
  // above.
  FVector GetSafeNormal(double Tolerance, const FVector& ResultIfZero) const;
  // Normalises in place; false (and unchanged) when too short.
  bool Normalize(double Tolerance = UE_SMALL_NUMBER);
  // Shortens a longer vector while keeping its direction, and never lengthens one.
  FVector GetClampedToMaxSize(double MaxSize) const;
  FVector2D XY() const { return {X, Y}; }

  static double Dist(const FVector& A, const FVector& B) { return (B - A).Size(); }
  static double Distance(const FVector& A, const FVector& B) { return Dist(A, B); }
  // Compare against a squared radius: a 300 cm range means 90000.
  static double DistSquared(const FVector& A, const FVector& B) { return (B - A).SizeSquared(); }
  // Height differences are ignored, so two points directly above each other are 0 apart.
  static double Dist2D(const FVector& A, const FVector& B) { return (B - A).Size2D(); }

  // Direction as a rotator: yaw about Z, pitch up from the XY plane, no roll.
  FRotator Rotation() const;
  FRotator ToOrientationRotator() const;
  std::string ToString() const;  // "X=1.000 Y=2.000 Z=3.000"
};
inline constexpr FVector operator*(double S, const FVector& V) { return V * S; }

// Four components, with W as the homogeneous coordinate. Default construction leaves W at 0, while
// the other constructors default it to 1.
struct FVector4 {
  double X = 0, Y = 0, Z = 0, W = 0;

  constexpr FVector4() = default;
  constexpr FVector4(double InX, double InY, double InZ, double InW = 1) : X(InX), Y(InY), Z(InZ), W(InW) {}
  // Not explicit, so an FVector converts by itself and gets W = 1, the usual value for a point;
  // pass 0 for a direction.
  constexpr FVector4(const FVector& V, double InW = 1) : X(V.X), Y(V.Y), Z(V.Z), W(InW) {}

  constexpr FVector4 operator+(const FVector4& V) const { return {X + V.X, Y + V.Y, Z + V.Z, W + V.W}; }
  constexpr FVector4 operator-(const FVector4& V) const { return {X - V.X, Y - V.Y, Z - V.Z, W - V.W}; }
  constexpr FVector4 operator*(double S) const { return {X * S, Y * S, Z * S, W * S}; }
  constexpr bool operator==(const FVector4& V) const = default;
  // Indices other than 0, 1 and 2 select W.
  double& operator[](int Index) { return Index == 0 ? X : (Index == 1 ? Y : (Index == 2 ? Z : W)); }
  double operator[](int Index) const { return Index == 0 ? X : (Index == 1 ? Y : (Index == 2 ? Z : W)); }
  // Drops W without dividing by it.
  constexpr FVector XYZ() const { return {X, Y, Z}; }
  std::string ToString() const;
};
