#!/usr/bin/env bash
# Starts the CUPS scheduler (when it is not running) and adds a queue "VrexPDF"
# that writes every job as a PDF file (cups-pdf, into /var/spool/cups-pdf),
# and a second one, "VrexReject", of the same kind, that the printer tests
# alone make reject or hold jobs, so that "VrexPDF" always takes them while
# the tests run in parallel.
set -euo pipefail
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
  if [ "$(id -u)" -eq 0 ]; then
    mkdir -p /run/cups
    (cupsd || /usr/sbin/cupsd) >/dev/null 2>&1
  else
    sudo /usr/sbin/cupsd
  fi
  for _ in $(seq 1 50); do lpstat -r 2>/dev/null | grep -q "is running" && break; sleep 0.1; done
fi
ppd=
for queue in VrexPDF VrexReject; do
  if ! lpstat -p "$queue" >/dev/null 2>&1; then
    [ -n "$ppd" ] || ppd=$(lpinfo -m 2>/dev/null | awk '/CUPS-PDF/ {print $1; exit}')
    lpadmin -p "$queue" -v cups-pdf:/ -E ${ppd:+-m "$ppd"}
  fi
done
lpstat -p VrexPDF -p VrexReject
