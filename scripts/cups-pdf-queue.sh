#!/usr/bin/env bash
# Starts the CUPS scheduler (when it is not running) and adds a queue "VrexPDF"
# that writes every job as a PDF file (cups-pdf, into /var/spool/cups-pdf).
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
if ! lpstat -p VrexPDF >/dev/null 2>&1; then
  ppd=$(lpinfo -m 2>/dev/null | awk '/CUPS-PDF/ {print $1; exit}')
  lpadmin -p VrexPDF -v cups-pdf:/ -E ${ppd:+-m "$ppd"}
fi
lpstat -p VrexPDF
