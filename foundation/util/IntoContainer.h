#pragma once
// Splitting handler that appends each piece to a container as one element: through Add for a
// CArray (a CString made from the piece), through push_back for a standard vector of strings.
// Empty pieces are dropped unless the keep-empty flag is set. Copies share the container.

namespace pendrel {

template <class Container>
class IntoContainer {
 public:
  IntoContainer(Container& container, int keepEmpty)
      : m_pContainer(&container), m_bKeepEmpty(keepEmpty) {}

  template <class CharT>
  void operator()(const CharT* piece) const {
    if (m_bKeepEmpty == 0 && *piece == 0) return;
    if constexpr (requires { m_pContainer->Add(piece); })
      m_pContainer->Add(piece);
    else
      m_pContainer->push_back(typename Container::value_type(piece));
  }

 private:
  Container* m_pContainer;
  int m_bKeepEmpty;
};

}  // namespace pendrel
