"""Reads a DXF drawing with ezdxf and prints what a CAD user would see of it.

Usage: read_dxf.py FILE. Prints one line per POINT and TEXT entity of the model space and
exits 1 when the file cannot be read or its audit finds errors.
"""
import sys

import ezdxf


def main():
    path = sys.argv[1]
    try:
        doc = ezdxf.readfile(path)
    except (IOError, ezdxf.DXFStructureError) as error:
        print("unreadable:", error)
        return 1
    auditor = doc.audit()
    for error in auditor.errors:
        print("audit error:", error.message)
    if auditor.has_errors:
        return 1
    layers = {layer.dxf.name for layer in doc.layers}
    print("layers", " ".join(sorted(layers)))
    print("blocks", " ".join(sorted(b.name for b in doc.blocks if not b.name.startswith("*"))))
    for entity in doc.modelspace():
        kind = entity.dxftype()
        if kind == "POINT":
            x, y, z = entity.dxf.location
            print(f"POINT {entity.dxf.layer} {x:.4f} {y:.4f} {z:.4f}")
        elif kind == "TEXT":
            x, y, z = entity.dxf.insert
            print(f"TEXT {entity.dxf.layer} {x:.4f} {y:.4f} {z:.4f} {entity.dxf.height:.1f} [{entity.dxf.text}]")
        else:
            print("OTHER", kind)
    return 0


if __name__ == "__main__":
    sys.exit(main())
