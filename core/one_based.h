// Fixed-size arrays indexed from 1, so the model's formulas read as written:
// D(I) for section I, HS(J,I) for level J of section I.
#pragma once

#include <array>
#include <cassert>

namespace flumex {

template <typename T, int N>
class Array1 {
 public:
  T& operator()(int i) {
    assert(i >= 1 && i <= N);
    return data_[static_cast<std::size_t>(i - 1)];
  }
  const T& operator()(int i) const {
    assert(i >= 1 && i <= N);
    return data_[static_cast<std::size_t>(i - 1)];
  }
  void Fill(const T& v) { data_.fill(v); }
  T* data() { return data_.data(); }
  const T* data() const { return data_.data(); }
  static constexpr int size() { return N; }

 private:
  std::array<T, static_cast<std::size_t>(N)> data_{};
};

// Level J (1..NJ) of section I (1..NI); the levels of one section are
// contiguous, so &T(1, I) starts the NCS values of section I.
template <typename T, int NJ, int NI>
class Table2 {
 public:
  T& operator()(int j, int i) {
    assert(j >= 1 && j <= NJ && i >= 1 && i <= NI);
    return data_[static_cast<std::size_t>((i - 1) * NJ + (j - 1))];
  }
  const T& operator()(int j, int i) const {
    assert(j >= 1 && j <= NJ && i >= 1 && i <= NI);
    return data_[static_cast<std::size_t>((i - 1) * NJ + (j - 1))];
  }
  const T* Column(int i) const { return &(*this)(1, i); }
  T* Column(int i) { return &(*this)(1, i); }
  void Fill(const T& v) { data_.fill(v); }

 private:
  std::array<T, static_cast<std::size_t>(NJ* NI)> data_{};
};

}  // namespace flumex
