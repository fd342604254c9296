#pragma once
// The root of objects that write themselves into an archive and read
// themselves back.

class CArchive;

class CObject {
public:
  virtual ~CObject() = default;

  // Storing or loading, as the archive says. A failed load leaves the
  // archive failed (CArchive::IsFailed).
  virtual void Serialize(CArchive& archive) = 0;

protected:
  CObject() = default;
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
};
